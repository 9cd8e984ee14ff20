/* 16-bit arithmetic, signed and unsigned, over every pair of edge operands; the multiply and divide go
   through the compiler's runtime. */
#include <stdint.h>

/* Fills one table per operation for every ordered pair of operands, then calls done() once and
   idles forever. The pair (i, j) lands at index 16 * i + j in each table. */
static const uint16_t operands[] = {0, 1, 2, 3, 10, 0x7F, 0x80, 0xFF, 0x100, 0x1234, 0x7FFF,
                                    0x8000, 0x8001, 0xABCD, 0xFFFE, 0xFFFF};
#define COUNT (sizeof operands / sizeof operands[0])

volatile uint16_t sums[COUNT * COUNT];
volatile uint16_t differences[COUNT * COUNT];
volatile uint16_t products[COUNT * COUNT];
volatile uint16_t quotients[COUNT * COUNT];
volatile uint16_t remainders[COUNT * COUNT];
volatile int16_t squotients[COUNT * COUNT];
volatile int16_t sremainders[COUNT * COUNT];
volatile uint16_t mixed[COUNT];

void done(void) {}

void main(void) {
    /* An 8-bit k just suffices: the last of the 256 pairs uses 255, and the wrap to 0 follows the
       final store. */
    uint8_t i, j, k = 0;
    for (i = 0; i < COUNT; i++) {
        uint16_t a = operands[i];
        /* Modulo 65536 this equals 4a + (a >> 3), so 10 gives 41. */
        mixed[i] = (uint16_t)(a * 3u + (a >> 3) - (uint16_t)(-(int16_t)a));
        for (j = 0; j < COUNT; j++, k++) {
            uint16_t b = operands[j];
            int16_t sa = (int16_t)a, sb = (int16_t)b;
            sums[k] = a + b;
            differences[k] = a - b;
            products[k] = a * b;
            if (b != 0) {
                quotients[k] = a / b;
                remainders[k] = a % b;
                /* 32768 does not fit in int16_t, so entry 191 keeps its startup zero. */
                if (!(sa == INT16_MIN && sb == -1)) {
                    squotients[k] = sa / sb;
                    sremainders[k] = sa % sb;
                }
            }
        }
    }
    done();
    for (;;)
        ;
}
