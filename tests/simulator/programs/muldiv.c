/* The multiply and divide runtime under many pseudo-random operands: 16- and 32-bit, signed and unsigned,
   each result folded into running checks and the last ones kept. */
#include <stdint.h>

#ifndef ROUNDS
#define ROUNDS 120
#endif

volatile uint32_t checks[8];
volatile uint32_t last[8];

static uint32_t seed = 12345;

static uint32_t next(void) {
    seed = seed * 1103515245u + 12345u;
    return seed;
}

void done(void) {}

void main(void) {
    uint16_t i;
    uint32_t c[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (i = 0; i < ROUNDS; i++) {
        uint32_t a = next(), b = next() >> (i & 15);
        uint16_t x = (uint16_t)(a >> 7), y = (uint16_t)(b >> (i & 7)) | 1;
        int16_t sx = (int16_t)x, sy = (int16_t)(y - 0x4000);
        c[0] += (uint32_t)(x * y);
        c[1] ^= (uint32_t)(x / y) << (i & 7);
        c[2] += (uint32_t)(sx % (sy ? sy : 1));
        c[3] += a * b;
        c[4] ^= b ? a / b : a;
        c[5] += b ? (uint32_t)((int32_t)a % (int32_t)(b | 1)) : 0;
        c[6] += (uint32_t)((int32_t)a / (int32_t)((b >> 3) | 1));
        c[7] = (c[7] << 1 | c[7] >> 31) ^ (uint32_t)x * 40503u;
        last[i & 7] = c[i & 7];
    }
    for (i = 0; i < 8; i++) checks[i] = c[i];
    done();
    for (;;)
        ;
}
