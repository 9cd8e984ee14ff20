/* Memory through pointers: structure copies, the library's memcpy, memset and strlen, pointer walks in both
   directions, arrays of structures and calls through function pointers. */
#include <stdint.h>
#include <string.h>

/* Fills a local buffer and an array of structures, then brings what it reads back through pointers
   into bytes and words, where the results remain. The buffer must be filled before the text goes
   in, and points before copy and the calls use them. */
struct Point {
    int16_t x, y;
    uint8_t tag;
};

volatile uint8_t bytes[64];
volatile uint16_t words[16];
struct Point points[6];
struct Point copy;

static int16_t add(int16_t a, int16_t b) __reentrant { return a + b; }
static int16_t sub(int16_t a, int16_t b) __reentrant { return a - b; }
static int16_t mul(int16_t a, int16_t b) __reentrant { return a * b; }

void done(void) {}

void main(void) {
    static int16_t (*const operations[])(int16_t, int16_t) __reentrant = {add, sub, mul};
    static const char text[] = "Secuenciador";
    uint8_t buffer[32];
    uint8_t i;
    uint8_t *p;
    memset(buffer, 0x5A, sizeof buffer);
    /* The 13 bytes, terminator included, take offsets 3 to 15; the strlen further down stops at
       that terminator and gives 12. */
    memcpy(buffer + 3, text, strlen(text) + 1);
    for (i = 0; i < sizeof buffer; i++) bytes[i] = buffer[i];
    for (i = 0; i < 6; i++) {
        points[i].x = (int16_t)(i * 1000 - 2500);
        points[i].y = (int16_t)(i * -77);
        points[i].tag = (uint8_t)(i + 'A');
    }
    copy = points[4];
    /* i = 1 calls sub with -1500 and points[4].y = -308, which gives -1192. */
    for (i = 0; i < 6; i++) words[i] = (uint16_t)operations[i % 3](points[i].x, points[5 - i].y);
    /* p starts one past the end, so it is lowered before each read: bytes[32] is 0x5A ^ 31 = 0x45. */
    p = buffer + sizeof buffer;
    for (i = 0; i < 8; i++) {
        --p;
        bytes[32 + i] = *p ^ (uint8_t)(p - buffer);
    }
    words[6] = (uint16_t)strlen((const char *)buffer + 3);
    words[7] = (uint16_t)copy.x;
    words[8] = (uint16_t)copy.y;
    bytes[40] = copy.tag;
    done();
    for (;;)
        ;
}
