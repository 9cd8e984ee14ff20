/* The firmware of tests/fixtures/simulator/cruce.Kvr, written by hand as the build would generate it.
 *
 * Task 0 CONTADOR: Espera (1) goes to Cuenta (2) on a rising edge of input 0; Cuenta adds one to the count and
 * goes back to Espera below three, else to Lleno (3); Lleno holds the output pin Listo on for 90 s, then goes to
 * Fin (4). Task 1 SEGUIDOR: Apagado (1) goes to Encendido (2) while Listo is on; Encendido holds output 0 on and
 * goes back when Listo is off. Both leave their start (0) after 0.2 s.
 */
#include "firmware.h"

static unsigned char previousInput;
static unsigned char count;
static unsigned char listo;

void main(void) {
    unsigned char input, edge;
    startUp();
    previousInput = 0;
    count = 0;
    listo = 0;
    for (;;) {
        beginPass();
        input = BUF0C_[0] != 0;
        edge = input && !previousInput;
        previousInput = input;

        switch (state[0]) {
        case 0:
            if (time[0] >= PASSES_PER_SECOND / 5) change(0, 1);
            break;
        case 1:
            if (edge) change(0, 2);
            break;
        case 2:
            ++count;
            if (count < 3)
                change(0, 1);
            else
                change(0, 3);
            break;
        case 3:
            if (time[0] >= 90 * PASSES_PER_SECOND) change(0, 4);
            break;
        default:
            break;
        }
        listo = state[0] == 3;

        switch (state[1]) {
        case 0:
            if (time[1] >= PASSES_PER_SECOND / 5) change(1, 1);
            break;
        case 1:
            if (listo) change(1, 2);
            break;
        case 2:
            if (!listo) change(1, 1);
            break;
        default:
            break;
        }
        BUF0B_[0] = state[1] == 2 ? 0xFFFF : 0;
        endPass();
    }
}
