; Stack-pointer-relative instructions (the 0x9E page) on a frame with 8- and 16-bit offsets, calls and
; jumps in every addressing form with returns, nested subroutines, SWI with RTI, STOP and WAIT.
        .cs08
        .include "testlog.inc"

        .macro  ONS1    op, a, m, cc
        lda     #m
        sta     3,s
        lda     #cc
        tap
        lda     #a
        op      3,s
        LOG
        .endm

        .macro  ONS2    op, a, m, cc
        lda     #m
        sta     0x103,s
        lda     #cc
        tap
        lda     #a
        op      0x103,s
        LOG
        .endm

        BEGIN
        ais     #-8
        ldhx    #0x0E00         ; a second frame far below for the 16-bit offsets
        txs
        ais     #-8
        ldhx    #0x0F00-0x108
        txs
; accumulator instructions on the stack
        ONS1    add, 0x7F, 0x01, 0x00
        ONS2    add, 0x80, 0x80, 0xFF
        ONS1    add, 0xFF, 0x01, 0xFF
        ONS2    add, 0x08, 0x08, 0x00
        ONS1    add, 0x00, 0x80, 0xFF
        ONS1    adc, 0x7F, 0x01, 0x00
        ONS2    adc, 0x80, 0x80, 0xFF
        ONS1    adc, 0xFF, 0x01, 0xFF
        ONS2    adc, 0x08, 0x08, 0x00
        ONS1    adc, 0x00, 0x80, 0xFF
        ONS1    sub, 0x7F, 0x01, 0x00
        ONS2    sub, 0x80, 0x80, 0xFF
        ONS1    sub, 0xFF, 0x01, 0xFF
        ONS2    sub, 0x08, 0x08, 0x00
        ONS1    sub, 0x00, 0x80, 0xFF
        ONS1    sbc, 0x7F, 0x01, 0x00
        ONS2    sbc, 0x80, 0x80, 0xFF
        ONS1    sbc, 0xFF, 0x01, 0xFF
        ONS2    sbc, 0x08, 0x08, 0x00
        ONS1    sbc, 0x00, 0x80, 0xFF
        ONS1    cmp, 0x7F, 0x01, 0x00
        ONS2    cmp, 0x80, 0x80, 0xFF
        ONS1    cmp, 0xFF, 0x01, 0xFF
        ONS2    cmp, 0x08, 0x08, 0x00
        ONS1    cmp, 0x00, 0x80, 0xFF
        ONS1    and, 0x7F, 0x01, 0x00
        ONS2    and, 0x80, 0x80, 0xFF
        ONS1    and, 0xFF, 0x01, 0xFF
        ONS2    and, 0x08, 0x08, 0x00
        ONS1    and, 0x00, 0x80, 0xFF
        ONS1    ora, 0x7F, 0x01, 0x00
        ONS2    ora, 0x80, 0x80, 0xFF
        ONS1    ora, 0xFF, 0x01, 0xFF
        ONS2    ora, 0x08, 0x08, 0x00
        ONS1    ora, 0x00, 0x80, 0xFF
        ONS1    eor, 0x7F, 0x01, 0x00
        ONS2    eor, 0x80, 0x80, 0xFF
        ONS1    eor, 0xFF, 0x01, 0xFF
        ONS2    eor, 0x08, 0x08, 0x00
        ONS1    eor, 0x00, 0x80, 0xFF
        ONS1    bit, 0x7F, 0x01, 0x00
        ONS2    bit, 0x80, 0x80, 0xFF
        ONS1    bit, 0xFF, 0x01, 0xFF
        ONS2    bit, 0x08, 0x08, 0x00
        ONS1    bit, 0x00, 0x80, 0xFF
        ONS1    lda, 0x7F, 0x01, 0x00
        ONS2    lda, 0x80, 0x80, 0xFF
        ONS1    lda, 0xFF, 0x01, 0xFF
        ONS2    lda, 0x08, 0x08, 0x00
        ONS1    lda, 0x00, 0x80, 0xFF
; stores, CPX and LDX on the stack
        lda     #0x81
        sta     5,s
        lda     5,s
        LOG
        ldx     #0x00
        stx     6,s
        lda     6,s
        LOG
        lda     #0x7E
        sta     0x106,s
        ldx     0x106,s
        txa
        LOG
        ldx     #0x10
        stx     0x107,s
        lda     #0x11
        sta     7,s
        cpx     7,s
        LOG
        cpx     0x107,s
        LOG
        clra
        stx     0x104,s
        LOG
; calls in every addressing form
        jsr     sub1
        LOG
        jsr     *dsub
        LOG
        ldhx    #sub1
        jsr     ,x
        LOG
        ldhx    #sub1-0x20
        jsr     0x20,x
        LOG
        ldhx    #sub1-0x1234
        jsr     0x1234,x
        LOG
        bsr     near
        LOG
        bra     over
near:   lda     #0x5A
        rts
over:   ldhx    #j1
        jmp     ,x
        nop
j1:     ldhx    #j2-0x10
        jmp     0x10,x
        nop
j2:     ldhx    #j3-0x300
        jmp     0x300,x
        nop
j3:     jmp     j4
        nop
j4:     tsx
        LOGHX
; SWI and RTI
        lda     #0x42
        ldx     #0x24
        clc
        swi
        LOG
        txa
        LOG
        tsx
        LOGHX
        lda     *t3
        LOG
; STOP and WAIT go on with the next instruction here
        sei
        wait
        tpa
        LOG
        sei
        stop
        tpa
        LOG
        ais     #16
        tsx
        LOGHX
        bra     finish

; the subroutines: a nested call, locals on the stack
sub1:   ais     #-2
        lda     #0x33
        sta     1,s
        bsr     sub2
        add     1,s
        sta     2,s
        inc     2,s
        lda     2,s
        ais     #2
        rts
sub2:   lda     #0x11
        psha
        lda     1,s
        lsl     1,s
        add     1,s
        ais     #1
        rts
isr:    inc     *t3
        tsx
        lda     1,x             ; the stacked A
        inca
        sta     1,x
        rti
finish:
        END
; a copy of sub1 in the direct page is reached through a direct JSR
        .org    0x00C0
dsub:   jmp     sub1
        .org    0xFFFC
        .dw     isr
