/* Signed and unsigned comparisons of 8, 16 and 32 bits at the boundaries: each pair gives one byte with a
   bit per relation (<, <=, >, >=, ==, !=). */
#include <stdint.h>

/* Compares all 196 ordered pairs of the operands in six integer types. main narrows each 32-bit
   pair by casts, one function per type applies the same macro, and the byte lands at 14 * i + j in
   that type's array. */
static const int32_t operands[] = {0, 1, -1, 127, -128, 128, 255, -129, 32767, -32768, 65535, 65536,
                                   0x7FFFFFFF, (int32_t)0x80000000};
#define COUNT (sizeof operands / sizeof operands[0])

volatile uint8_t s8[COUNT * COUNT], u8[COUNT * COUNT];
volatile uint8_t s16[COUNT * COUNT], u16[COUNT * COUNT];
volatile uint8_t s32[COUNT * COUNT], u32[COUNT * COUNT];

/* Only three bytes can come out: 0x23 for less, 0x2C for greater and 0x1A for equal. Each argument
   is evaluated six times, so it must have no side effects. */
#define RELATIONS(a, b)                                                                            \
    (uint8_t)(((a) < (b)) | (((a) <= (b)) << 1) | (((a) > (b)) << 2) | (((a) >= (b)) << 3) |       \
              (((a) == (b)) << 4) | (((a) != (b)) << 5))

uint8_t relations8(int8_t a, int8_t b) { return RELATIONS(a, b); }
uint8_t relationsU8(uint8_t a, uint8_t b) { return RELATIONS(a, b); }
uint8_t relations16(int16_t a, int16_t b) { return RELATIONS(a, b); }
uint8_t relationsU16(uint16_t a, uint16_t b) { return RELATIONS(a, b); }
uint8_t relations32(int32_t a, int32_t b) { return RELATIONS(a, b); }
uint8_t relationsU32(uint32_t a, uint32_t b) { return RELATIONS(a, b); }

void done(void) {}

void main(void) {
    uint8_t i, j, k = 0;
    for (i = 0; i < COUNT; i++) {
        for (j = 0; j < COUNT; j++, k++) {
            /* With a = 255 and b = -1 the 8-bit results are equal (0x1A), the signed 16- and
               32-bit ones greater (0x2C) and the unsigned ones less (0x23). */
            int32_t a = operands[i], b = operands[j];
            s8[k] = relations8((int8_t)a, (int8_t)b);
            u8[k] = relationsU8((uint8_t)a, (uint8_t)b);
            s16[k] = relations16((int16_t)a, (int16_t)b);
            u16[k] = relationsU16((uint16_t)a, (uint16_t)b);
            s32[k] = relations32(a, b);
            u32[k] = relationsU32((uint32_t)a, (uint32_t)b);
        }
    }
    done();
    for (;;)
        ;
}
