/* Reentrant recursion with stack frames: factorial, Fibonacci, Ackermann, a recursive sum over an array in a
   frame, and mutual recursion. */
#include <stdint.h>

/* Calls the recursive functions with small fixed arguments and stores what they return in results.
   Slot 8 takes depth, the largest n that sumFrame has seen, so it is read after that call. */
volatile uint16_t results[16];
volatile uint8_t depth;

/* n = 8 gives 40320; 9 would no longer fit 16 bits. */
uint16_t factorial(uint8_t n) __reentrant { return n <= 1 ? 1 : n * factorial(n - 1); }

uint16_t fibonacci(uint8_t n) __reentrant { return n < 2 ? n : fibonacci(n - 1) + fibonacci(n - 2); }

uint16_t ackermann(uint16_t m, uint16_t n) __reentrant {
    if (m == 0) return n + 1;
    if (n == 0) return ackermann(m - 1, 1);
    return ackermann(m - 1, ackermann(m, n - 1));
}

int16_t sumFrame(uint8_t n, int16_t bias) __reentrant {
    int16_t local[4];
    uint8_t i;
    if (depth < n) depth = n;
    for (i = 0; i < 4; i++) local[i] = (int16_t)(n * 3 + i) - bias;
    if (n == 0) return local[0] + local[3];
    /* local[1] - local[2] is -1 whatever n and bias are, and the call with n = 0 returns -1 here,
       so each level doubles and subtracts one: sumFrame(7, -5) is -255. */
    return local[1] - local[2] + sumFrame(n - 1, bias + 1) * 2;
}

uint8_t isOdd(uint8_t n) __reentrant;
uint8_t isEven(uint8_t n) __reentrant { return n == 0 ? 1 : isOdd(n - 1); }
uint8_t isOdd(uint8_t n) __reentrant { return n == 0 ? 0 : isEven(n - 1); }

void done(void) {}

void main(void) {
    results[0] = factorial(5);
    results[1] = factorial(8);
    results[2] = fibonacci(15);
    results[3] = ackermann(2, 3);
    results[4] = ackermann(3, 2);
    results[5] = (uint16_t)sumFrame(7, -5);
    results[6] = isEven(17);
    results[7] = isOdd(17);
    results[8] = depth;
    done();
    for (;;)
        ;
}
