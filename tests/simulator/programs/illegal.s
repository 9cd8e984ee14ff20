; A program that runs into an opcode neither simulator can execute (0x9E 0x62, a hole in the second page):
; both must stop there, at the global label _fault, without executing it.
        .cs08
        .include "testlog.inc"

        BEGIN
        lda     #0x12
        sta     *t0
        ldhx    #0x3456
        ais     #-3
        sec
_fault::
        .db     0x9E, 0x62
        lda     #0x34
        sta     *t1
        END
