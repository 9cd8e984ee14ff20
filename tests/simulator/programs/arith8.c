/* 8-bit arithmetic and logic, signed and unsigned, over every pair of edge operands. */
#include <stdint.h>

/* Runs each pair of the 13 operands through the 8-bit operators and leaves the results in global
   arrays. The pair of row i and column j has the slot 13 * i + j in each of them, which k counts
   in step with the loops. */
static const uint8_t operands[] = {0, 1, 2, 7, 13, 0x40, 0x55, 0x7F, 0x80, 0x81, 0xAA, 0xFE, 0xFF};
#define COUNT (sizeof operands / sizeof operands[0])

volatile uint8_t sums[COUNT * COUNT];
volatile uint8_t differences[COUNT * COUNT];
volatile uint8_t products[COUNT * COUNT];
volatile uint8_t quotients[COUNT * COUNT];
volatile uint8_t remainders[COUNT * COUNT];
volatile int8_t squotients[COUNT * COUNT];
volatile int8_t sremainders[COUNT * COUNT];
volatile uint8_t logic[COUNT * COUNT];
volatile uint8_t unary[COUNT * 4];

void done(void) {}

void main(void) {
    uint8_t i, j, k = 0;
    for (i = 0; i < COUNT; i++) {
        uint8_t a = operands[i];
        unary[4 * i] = -a;
        unary[4 * i + 1] = ~a;
        unary[4 * i + 2] = (uint8_t)(a + 1);
        unary[4 * i + 3] = !a;
        /* k advances with j even when nothing is divided, so the slots stay aligned; it ends at
           169, within a uint8_t. */
        for (j = 0; j < COUNT; j++, k++) {
            uint8_t b = operands[j];
            int8_t sa = (int8_t)a, sb = (int8_t)b;
            sums[k] = a + b;
            differences[k] = a - b;
            products[k] = a * b;
            logic[k] = (a & b) ^ (a | (uint8_t)(b >> 1));
            /* A zero divisor is skipped, and its four slots keep the zeros that globals start
               with. */
            if (b != 0) {
                quotients[k] = a / b;
                remainders[k] = a % b;
                squotients[k] = sa / sb;
                sremainders[k] = sa % sb;
            }
        }
    }
    done();
    for (;;)
        ;
}
