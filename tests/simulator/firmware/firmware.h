/* What every test firmware shares: the symbols through which the CPU simulator's debug link reads and writes the
 * firmware, and the frame of one pass of the task loop. The firmware's time counts passes, 50 to the second.
 *
 *   _STKADR_   the initial stack pointer (its address)
 *   _TASKL24_  reached once at the end of every pass
 *   _ESTADO_   one byte per task: the state number (0 the start, then the task's ordinary states in the order
 *              of its state block), as the shipped library keeps it
 *   _BUF03_    the simulated input values, a word each, high byte first (written by the simulator)
 *   _BUF0C_    the simulated input flags, 0xFF or 0x00 (written by the simulator)
 *   _BUFLED_   the LED word
 *   _BUF0B_    eight output words
 */
#define TASKS 24
#define PASSES_PER_SECOND 50

__at(0x047F) unsigned char STKADR_;
unsigned char ESTADO_[TASKS];
unsigned int BUF03_[8];
unsigned char BUF0C_[8];
unsigned int BUFLED_;
unsigned int BUF0B_[8];

static unsigned char state[TASKS];
static unsigned int time[TASKS]; /* passes in the current state */
static unsigned int passes;

/* The end of one pass: the simulator stops here. */
void TASKL24_(void) {}

static void change(unsigned char task, unsigned char next) {
    state[task] = next;
    time[task] = 0;
}

/* Clears the firmware's own variables (not the input buffers, which the simulator may have written already). */
static void startUp(void) {
    unsigned char t;
    for (t = 0; t < TASKS; ++t) {
        state[t] = 0;
        time[t] = 0;
        ESTADO_[t] = 0;
    }
    for (t = 0; t < 8; ++t) BUF0B_[t] = 0;
    passes = 0;
    BUFLED_ = 0;
}

/* Before the tasks of a pass: the time in every state advances. */
static void beginPass(void) {
    unsigned char t;
    for (t = 0; t < TASKS; ++t) {
        if (time[t] != 0xFFFF) ++time[t];
    }
}

/* After the tasks: the state bytes, the LED blinking once a second, then the end of the pass. */
static void endPass(void) {
    unsigned char t;
    for (t = 0; t < TASKS; ++t) ESTADO_[t] = state[t];
    ++passes;
    BUFLED_ = (passes / (PASSES_PER_SECOND / 2)) & 1;
    TASKL24_();
}
