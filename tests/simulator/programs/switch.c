/* Switch statements: a dense one the compiler turns into a jump table, a sparse one, one on a signed char
   with negative cases, and a small state machine driven by a text. */
#include <stdint.h>

/* Feeds 24 inputs to three switch functions, then runs a text through a switch on state, keeping
   one byte per step. State 0 waits for a word to start, state 1 has met letters only and state 2
   has met a digit. */
volatile uint8_t dense[24], sparse[24], negative[24], machine[24];

uint8_t denseCase(uint8_t v) {
    switch (v) {
    case 0: return 10;
    case 1: return 21;
    case 2: return 32;
    case 3: return 43;
    case 4: return 54;
    case 5: return 65;
    case 6: return 76;
    case 7: return 87;
    case 8: return 98;
    case 9: return 109;
    case 10: return 120;
    case 11: return 131;
    default: return 255;
    }
}

uint8_t sparseCase(uint16_t v) {
    switch (v) {
    case 3: return 1;
    case 100: return 2;
    case 1000: return 3;
    case 0x8000: return 4;
    case 0xFFFF: return 5;
    default: return 0;
    }
}

uint8_t negativeCase(int8_t v) {
    switch (v) {
    case -128: return 1;
    case -3: return 2;
    case -2: return 3;
    case -1: return 4;
    case 0: return 5;
    case 1: return 6;
    case 127: return 7;
    default: return 0;
    }
}

static const char text[] = "ab12 cd3,,x9 ";

void done(void) {}

void main(void) {
    static const uint16_t wide[] = {3, 100, 1000, 0x8000, 0xFFFF, 4, 99, 0};
    uint8_t i, state = 0, count = 0;
    for (i = 0; i < 24; i++) {
        dense[i] = denseCase(i);
        /* The second and third rounds add 1 and 2: 99 + 1 hits case 100 at i = 14, while 0xFFFF +
           1 wraps to 0 in the parameter and takes the default. */
        sparse[i] = sparseCase(wide[i & 7] + (i >> 3));
        negative[i] = negativeCase((int8_t)(i * 37 - 128));
    }
    for (i = 0; text[i] != 0; i++) {
        char c = text[i];
        switch (state) {
        case 0:
            if (c >= 'a' && c <= 'z') state = 1;
            else if (c >= '0' && c <= '9') state = 2;
            break;
        case 1:
            if (c >= '0' && c <= '9') state = 2;
            else if (c == ' ' || c == ',') { state = 0; count++; }
            break;
        case 2:
            /* A word with a digit adds 16 to count, one of letters alone adds 1. A second
               separator in a row counts nothing, as state is already 0. */
            if (c == ' ' || c == ',') { state = 0; count += 16; }
            break;
        }
        /* The state fills the low two bits and count the rest: the last blank leaves state 0 and
           count 48, stored as 192. */
        machine[i] = (uint8_t)(state | count << 2);
    }
    done();
    for (;;)
        ;
}
