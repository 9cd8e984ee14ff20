/* A firmware of 24 tasks in the shape the build generates for the benchmark application: every task a switch over
 * its start and eight ordinary states, each state copying three input pins to output pins and leaving, after half a
 * second, to the next state or the one after while one of two inputs is on. Pins read the simulated input flags;
 * the outputs show the first task's pins.
 */
#include "firmware.h"

#define HALF_SECOND (PASSES_PER_SECOND / 2)

static unsigned char pin[TASKS][8];

#define IN(t, s, k) (BUF0C_[((t) + (s) + (k)) & 7] != 0)

#define STATE(t, s)                                                     \
    case (s) + 1:                                                       \
        pin[t][(s) & 7] = IN(t, s, 0);                                  \
        pin[t][((s) + 1) & 7] = IN(t, s, 1);                            \
        pin[t][((s) + 2) & 7] = IN(t, s, 2);                            \
        if (IN(t, s, 0) && time[t] >= HALF_SECOND)                      \
            change(t, (((s) + 1) & 7) + 1);                             \
        else if (IN(t, s, 3) && time[t] >= HALF_SECOND)                 \
            change(t, (((s) + 2) & 7) + 1);                             \
        break;

#define TASK(t)                                                         \
    static void task##t(void) {                                         \
        switch (state[t]) {                                             \
        case 0:                                                         \
            if (time[t] >= PASSES_PER_SECOND / 5) change(t, 1);         \
            break;                                                      \
            STATE(t, 0) STATE(t, 1) STATE(t, 2) STATE(t, 3)             \
            STATE(t, 4) STATE(t, 5) STATE(t, 6) STATE(t, 7)             \
        default:                                                        \
            change(t, 0);                                               \
            break;                                                      \
        }                                                               \
    }

TASK(0) TASK(1) TASK(2) TASK(3) TASK(4) TASK(5) TASK(6) TASK(7)
TASK(8) TASK(9) TASK(10) TASK(11) TASK(12) TASK(13) TASK(14) TASK(15)
TASK(16) TASK(17) TASK(18) TASK(19) TASK(20) TASK(21) TASK(22) TASK(23)

void main(void) {
    unsigned char t, k;
    startUp();
    for (t = 0; t < TASKS; ++t)
        for (k = 0; k < 8; ++k) pin[t][k] = 0;
    for (;;) {
        beginPass();
        task0(); task1(); task2(); task3(); task4(); task5(); task6(); task7();
        task8(); task9(); task10(); task11(); task12(); task13(); task14(); task15();
        task16(); task17(); task18(); task19(); task20(); task21(); task22(); task23();
        for (k = 0; k < 8; ++k) BUF0B_[k] = pin[0][k] ? 0xFFFF : 0;
        endPass();
    }
}
