/* Shifts of 8, 16 and 32 bits, signed (arithmetic) and unsigned, by constant and by variable counts, and
   rotations built from two shifts of a variable. */
#include <stdint.h>

/* Takes each value whole, as its low byte b and as bits 8 to 23 in w, and gives each shift count a
   slot of its own: eight per value for 8 and 32 bits, sixteen for 16 bits. */
static const uint32_t values[] = {0x00000001, 0x80000000, 0xF0F0F0F0, 0x12345678, 0xFFFFFFFF, 0x00008080};
#define COUNT (sizeof values / sizeof values[0])

volatile uint8_t left8[COUNT * 8], right8[COUNT * 8];
volatile int8_t sright8[COUNT * 8];
volatile uint16_t left16[COUNT * 16], right16[COUNT * 16];
volatile int16_t sright16[COUNT * 16];
volatile uint32_t left32[COUNT * 8], right32[COUNT * 8];
volatile int32_t sright32[COUNT * 8];
volatile uint32_t fixed[COUNT * 8];
volatile uint16_t rotated[COUNT * 16];

void done(void) {}

void main(void) {
    uint8_t i, n;
    for (i = 0; i < COUNT; i++) {
        uint32_t v = values[i];
        uint8_t b = (uint8_t)v;
        uint16_t w = (uint16_t)(v >> 8);
        for (n = 0; n < 8; n++) {
            left8[i * 8 + n] = (uint8_t)(b << n);
            right8[i * 8 + n] = b >> n;
            sright8[i * 8 + n] = (int8_t)b >> n;
            left32[i * 8 + n] = v << (n * 4);
            /* Counts run from 1 to 29 in steps of four, below the 32 at which shifting a 32-bit
               value is undefined. */
            right32[i * 8 + n] = v >> (n * 4 + 1);
            sright32[i * 8 + n] = (int32_t)v >> (n * 4 + 1);
        }
        for (n = 0; n < 16; n++) {
            left16[i * 16 + n] = (uint16_t)(w << n);
            right16[i * 16 + n] = w >> n;
            sright16[i * 16 + n] = (int16_t)w >> n;
            /* The mask turns the count 16 into 0 when n is 0, so w is combined with itself and
               stays as it was. 0x3456 rotated by 4 gives 0x4563. */
            rotated[i * 16 + n] = (uint16_t)((w << n) | (w >> ((16 - n) & 15)));
        }
        fixed[i * 8 + 0] = v << 1;
        fixed[i * 8 + 1] = v >> 1;
        fixed[i * 8 + 2] = (uint32_t)((int32_t)v >> 7);
        fixed[i * 8 + 3] = v << 8;
        fixed[i * 8 + 4] = v >> 16;
        fixed[i * 8 + 5] = (uint32_t)((int32_t)v >> 24);
        fixed[i * 8 + 6] = (uint16_t)(w << 4) | (uint32_t)(b >> 3);
        /* The casts bind before the shift: w = 0xF0F0 widens with its sign to 0xFFFFF0F0, then
           zeros come in from the left and give 0x1FFFFE1E. */
        fixed[i * 8 + 7] = (uint32_t)(int16_t)w >> 3;
    }
    done();
    for (;;)
        ;
}
