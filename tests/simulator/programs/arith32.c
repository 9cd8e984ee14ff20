/* 32-bit arithmetic, signed and unsigned, over every pair of edge operands; the long multiply, divide and
   modulo routines of the runtime do the work. */
#include <stdint.h>

/* Runs each operand pair through the 32-bit operations, storing results at index 12 * i + j, then
   calls done() once and loops forever. Unsigned results wrap modulo 2^32. */
static const uint32_t operands[] = {0, 1, 7, 0xFF, 0x10000, 0x12345678, 0x7FFFFFFF, 0x80000000,
                                    0x80000001, 0xDEADBEEF, 0xFFFF0000, 0xFFFFFFFF};
#define COUNT (sizeof operands / sizeof operands[0])

volatile uint32_t sums[COUNT * COUNT];
volatile uint32_t products[COUNT * COUNT];
volatile uint32_t quotients[COUNT * COUNT];
volatile uint32_t remainders[COUNT * COUNT];
volatile int32_t squotients[COUNT * COUNT];
volatile int32_t sremainders[COUNT * COUNT];
volatile uint32_t differences[COUNT];

void done(void) {}

void main(void) {
    uint8_t i, j, k = 0;
    for (i = 0; i < COUNT; i++) {
        uint32_t a = operands[i];
        /* Pairs the table with its own reverse; the first entry is 0 - 0xFFFFFFFF, which wraps to
           1. */
        differences[i] = a - operands[COUNT - 1 - i];
        for (j = 0; j < COUNT; j++, k++) {
            uint32_t b = operands[j];
            int32_t sa = (int32_t)a, sb = (int32_t)b;
            sums[k] = a + b;
            products[k] = a * b;
            /* Division by zero is undefined, so the quotient and remainder entries for b = 0 stay
               at their startup zero. */
            if (b != 0) {
                quotients[k] = a / b;
                remainders[k] = a % b;
                /* The quotient 2147483648 exceeds int32_t; only the signed entries at index 95 are
                   skipped. */
                if (!(sa == INT32_MIN && sb == -1)) {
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
