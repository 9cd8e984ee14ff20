; Conditional branches under every mix of V, N, Z and C (and H, I), bit test and branch on every bit,
; decrement and branch in every form, and compare and branch in every form. Each case logs 1 when the branch
; falls through, 2 when it is taken, and the flags after that load (C and H pass through it unchanged).
        .cs08
        .include "testlog.inc"

        .macro  BR      op, cc
        lda     #cc
        tap
        op      .+6
        lda     #1
        bra     .+4
        lda     #2
        LOG
        .endm

        .macro  BIT     op, n, v
        mov     #v,*t0
        op      #n,*t0,.+7
        lda     #1
        bra     .+4
        lda     #2
        LOG
        .endm

; Decrement and branch on a counter; logs the outcome, then the counter.
        .macro  DBD     v
        mov     #v,*t0
        dbnz    *t0,.+7
        lda     #1
        bra     .+4
        lda     #2
        LOG
        lda     *t0
        LOG
        .endm

        .macro  DBA     v
        lda     #v
        dbnza   .+6
        ldx     #1
        bra     .+4
        ldx     #2
        LOG
        txa
        LOG
        .endm

        .macro  DBX     v
        ldx     #v
        dbnzx   .+6
        lda     #1
        bra     .+4
        lda     #2
        LOG
        txa
        LOG
        .endm

; H:X at t0 - 0x10.
        .macro  DBI1    v
        mov     #v,*t0
        dbnz    0x10,x,.+7
        lda     #1
        bra     .+4
        lda     #2
        LOG
        lda     *t0
        LOG
        .endm

        .macro  DBS     v
        lda     #v
        psha
        dbnz    1,s,.+8
        lda     #1
        bra     .+4
        lda     #2
        LOG
        pula
        LOG
        .endm

; Compare and branch: A against the operand v.
        .macro  CBD     a, v
        mov     #v,*t0
        lda     #a
        cbeq    *t0,.+7
        lda     #1
        bra     .+4
        lda     #2
        LOG
        .endm

        .macro  CBI     a, v
        lda     #a
        cbeqa   #v,.+7
        lda     #1
        bra     .+4
        lda     #2
        LOG
        .endm

        .macro  CBX     x, v
        ldx     #x
        cbeqx   #v,.+7
        lda     #1
        bra     .+4
        lda     #2
        LOG
        .endm

        .macro  CBS     a, v
        lda     #v
        psha
        lda     #a
        cbeq    1,s,.+8
        lda     #1
        bra     .+4
        lda     #2
        LOG
        pula
        .endm

        BEGIN
; flags 0x00
        BR      bra, 0x00
        BR      brn, 0x00
        BR      bhi, 0x00
        BR      bls, 0x00
        BR      bcc, 0x00
        BR      bcs, 0x00
        BR      bne, 0x00
        BR      beq, 0x00
        BR      bhcc, 0x00
        BR      bhcs, 0x00
        BR      bpl, 0x00
        BR      bmi, 0x00
        BR      bmc, 0x00
        BR      bms, 0x00
        BR      bil, 0x00
        BR      bih, 0x00
        BR      bge, 0x00
        BR      blt, 0x00
        BR      bgt, 0x00
        BR      ble, 0x00
; flags 0x01
        BR      bra, 0x01
        BR      brn, 0x01
        BR      bhi, 0x01
        BR      bls, 0x01
        BR      bcc, 0x01
        BR      bcs, 0x01
        BR      bne, 0x01
        BR      beq, 0x01
        BR      bhcc, 0x01
        BR      bhcs, 0x01
        BR      bpl, 0x01
        BR      bmi, 0x01
        BR      bmc, 0x01
        BR      bms, 0x01
        BR      bil, 0x01
        BR      bih, 0x01
        BR      bge, 0x01
        BR      blt, 0x01
        BR      bgt, 0x01
        BR      ble, 0x01
; flags 0x02
        BR      bra, 0x02
        BR      brn, 0x02
        BR      bhi, 0x02
        BR      bls, 0x02
        BR      bcc, 0x02
        BR      bcs, 0x02
        BR      bne, 0x02
        BR      beq, 0x02
        BR      bhcc, 0x02
        BR      bhcs, 0x02
        BR      bpl, 0x02
        BR      bmi, 0x02
        BR      bmc, 0x02
        BR      bms, 0x02
        BR      bil, 0x02
        BR      bih, 0x02
        BR      bge, 0x02
        BR      blt, 0x02
        BR      bgt, 0x02
        BR      ble, 0x02
; flags 0x03
        BR      bra, 0x03
        BR      brn, 0x03
        BR      bhi, 0x03
        BR      bls, 0x03
        BR      bcc, 0x03
        BR      bcs, 0x03
        BR      bne, 0x03
        BR      beq, 0x03
        BR      bhcc, 0x03
        BR      bhcs, 0x03
        BR      bpl, 0x03
        BR      bmi, 0x03
        BR      bmc, 0x03
        BR      bms, 0x03
        BR      bil, 0x03
        BR      bih, 0x03
        BR      bge, 0x03
        BR      blt, 0x03
        BR      bgt, 0x03
        BR      ble, 0x03
; flags 0x04
        BR      bra, 0x04
        BR      brn, 0x04
        BR      bhi, 0x04
        BR      bls, 0x04
        BR      bcc, 0x04
        BR      bcs, 0x04
        BR      bne, 0x04
        BR      beq, 0x04
        BR      bhcc, 0x04
        BR      bhcs, 0x04
        BR      bpl, 0x04
        BR      bmi, 0x04
        BR      bmc, 0x04
        BR      bms, 0x04
        BR      bil, 0x04
        BR      bih, 0x04
        BR      bge, 0x04
        BR      blt, 0x04
        BR      bgt, 0x04
        BR      ble, 0x04
; flags 0x05
        BR      bra, 0x05
        BR      brn, 0x05
        BR      bhi, 0x05
        BR      bls, 0x05
        BR      bcc, 0x05
        BR      bcs, 0x05
        BR      bne, 0x05
        BR      beq, 0x05
        BR      bhcc, 0x05
        BR      bhcs, 0x05
        BR      bpl, 0x05
        BR      bmi, 0x05
        BR      bmc, 0x05
        BR      bms, 0x05
        BR      bil, 0x05
        BR      bih, 0x05
        BR      bge, 0x05
        BR      blt, 0x05
        BR      bgt, 0x05
        BR      ble, 0x05
; flags 0x06
        BR      bra, 0x06
        BR      brn, 0x06
        BR      bhi, 0x06
        BR      bls, 0x06
        BR      bcc, 0x06
        BR      bcs, 0x06
        BR      bne, 0x06
        BR      beq, 0x06
        BR      bhcc, 0x06
        BR      bhcs, 0x06
        BR      bpl, 0x06
        BR      bmi, 0x06
        BR      bmc, 0x06
        BR      bms, 0x06
        BR      bil, 0x06
        BR      bih, 0x06
        BR      bge, 0x06
        BR      blt, 0x06
        BR      bgt, 0x06
        BR      ble, 0x06
; flags 0x07
        BR      bra, 0x07
        BR      brn, 0x07
        BR      bhi, 0x07
        BR      bls, 0x07
        BR      bcc, 0x07
        BR      bcs, 0x07
        BR      bne, 0x07
        BR      beq, 0x07
        BR      bhcc, 0x07
        BR      bhcs, 0x07
        BR      bpl, 0x07
        BR      bmi, 0x07
        BR      bmc, 0x07
        BR      bms, 0x07
        BR      bil, 0x07
        BR      bih, 0x07
        BR      bge, 0x07
        BR      blt, 0x07
        BR      bgt, 0x07
        BR      ble, 0x07
; flags 0x80
        BR      bra, 0x80
        BR      brn, 0x80
        BR      bhi, 0x80
        BR      bls, 0x80
        BR      bcc, 0x80
        BR      bcs, 0x80
        BR      bne, 0x80
        BR      beq, 0x80
        BR      bhcc, 0x80
        BR      bhcs, 0x80
        BR      bpl, 0x80
        BR      bmi, 0x80
        BR      bmc, 0x80
        BR      bms, 0x80
        BR      bil, 0x80
        BR      bih, 0x80
        BR      bge, 0x80
        BR      blt, 0x80
        BR      bgt, 0x80
        BR      ble, 0x80
; flags 0x81
        BR      bra, 0x81
        BR      brn, 0x81
        BR      bhi, 0x81
        BR      bls, 0x81
        BR      bcc, 0x81
        BR      bcs, 0x81
        BR      bne, 0x81
        BR      beq, 0x81
        BR      bhcc, 0x81
        BR      bhcs, 0x81
        BR      bpl, 0x81
        BR      bmi, 0x81
        BR      bmc, 0x81
        BR      bms, 0x81
        BR      bil, 0x81
        BR      bih, 0x81
        BR      bge, 0x81
        BR      blt, 0x81
        BR      bgt, 0x81
        BR      ble, 0x81
; flags 0x82
        BR      bra, 0x82
        BR      brn, 0x82
        BR      bhi, 0x82
        BR      bls, 0x82
        BR      bcc, 0x82
        BR      bcs, 0x82
        BR      bne, 0x82
        BR      beq, 0x82
        BR      bhcc, 0x82
        BR      bhcs, 0x82
        BR      bpl, 0x82
        BR      bmi, 0x82
        BR      bmc, 0x82
        BR      bms, 0x82
        BR      bil, 0x82
        BR      bih, 0x82
        BR      bge, 0x82
        BR      blt, 0x82
        BR      bgt, 0x82
        BR      ble, 0x82
; flags 0x84
        BR      bra, 0x84
        BR      brn, 0x84
        BR      bhi, 0x84
        BR      bls, 0x84
        BR      bcc, 0x84
        BR      bcs, 0x84
        BR      bne, 0x84
        BR      beq, 0x84
        BR      bhcc, 0x84
        BR      bhcs, 0x84
        BR      bpl, 0x84
        BR      bmi, 0x84
        BR      bmc, 0x84
        BR      bms, 0x84
        BR      bil, 0x84
        BR      bih, 0x84
        BR      bge, 0x84
        BR      blt, 0x84
        BR      bgt, 0x84
        BR      ble, 0x84
; flags 0x86
        BR      bra, 0x86
        BR      brn, 0x86
        BR      bhi, 0x86
        BR      bls, 0x86
        BR      bcc, 0x86
        BR      bcs, 0x86
        BR      bne, 0x86
        BR      beq, 0x86
        BR      bhcc, 0x86
        BR      bhcs, 0x86
        BR      bpl, 0x86
        BR      bmi, 0x86
        BR      bmc, 0x86
        BR      bms, 0x86
        BR      bil, 0x86
        BR      bih, 0x86
        BR      bge, 0x86
        BR      blt, 0x86
        BR      bgt, 0x86
        BR      ble, 0x86
; flags 0x87
        BR      bra, 0x87
        BR      brn, 0x87
        BR      bhi, 0x87
        BR      bls, 0x87
        BR      bcc, 0x87
        BR      bcs, 0x87
        BR      bne, 0x87
        BR      beq, 0x87
        BR      bhcc, 0x87
        BR      bhcs, 0x87
        BR      bpl, 0x87
        BR      bmi, 0x87
        BR      bmc, 0x87
        BR      bms, 0x87
        BR      bil, 0x87
        BR      bih, 0x87
        BR      bge, 0x87
        BR      blt, 0x87
        BR      bgt, 0x87
        BR      ble, 0x87
; flags 0x08
        BR      bra, 0x08
        BR      brn, 0x08
        BR      bhi, 0x08
        BR      bls, 0x08
        BR      bcc, 0x08
        BR      bcs, 0x08
        BR      bne, 0x08
        BR      beq, 0x08
        BR      bhcc, 0x08
        BR      bhcs, 0x08
        BR      bpl, 0x08
        BR      bmi, 0x08
        BR      bmc, 0x08
        BR      bms, 0x08
        BR      bil, 0x08
        BR      bih, 0x08
        BR      bge, 0x08
        BR      blt, 0x08
        BR      bgt, 0x08
        BR      ble, 0x08
; flags 0x10
        BR      bra, 0x10
        BR      brn, 0x10
        BR      bhi, 0x10
        BR      bls, 0x10
        BR      bcc, 0x10
        BR      bcs, 0x10
        BR      bne, 0x10
        BR      beq, 0x10
        BR      bhcc, 0x10
        BR      bhcs, 0x10
        BR      bpl, 0x10
        BR      bmi, 0x10
        BR      bmc, 0x10
        BR      bms, 0x10
        BR      bil, 0x10
        BR      bih, 0x10
        BR      bge, 0x10
        BR      blt, 0x10
        BR      bgt, 0x10
        BR      ble, 0x10
; flags 0x9F
        BR      bra, 0x9F
        BR      brn, 0x9F
        BR      bhi, 0x9F
        BR      bls, 0x9F
        BR      bcc, 0x9F
        BR      bcs, 0x9F
        BR      bne, 0x9F
        BR      beq, 0x9F
        BR      bhcc, 0x9F
        BR      bhcs, 0x9F
        BR      bpl, 0x9F
        BR      bmi, 0x9F
        BR      bmc, 0x9F
        BR      bms, 0x9F
        BR      bil, 0x9F
        BR      bih, 0x9F
        BR      bge, 0x9F
        BR      blt, 0x9F
        BR      bgt, 0x9F
        BR      ble, 0x9F
; bit test and branch
        BIT     brset, 0, 0x00
        BIT     brclr, 0, 0x00
        BIT     brset, 0, 0xFF
        BIT     brclr, 0, 0xFF
        BIT     brset, 0, 0x01
        BIT     brclr, 0, 0x01
        BIT     brset, 0, 0xFE
        BIT     brclr, 0, 0xFE
        BIT     brset, 1, 0x00
        BIT     brclr, 1, 0x00
        BIT     brset, 1, 0xFF
        BIT     brclr, 1, 0xFF
        BIT     brset, 1, 0x02
        BIT     brclr, 1, 0x02
        BIT     brset, 1, 0xFD
        BIT     brclr, 1, 0xFD
        BIT     brset, 2, 0x00
        BIT     brclr, 2, 0x00
        BIT     brset, 2, 0xFF
        BIT     brclr, 2, 0xFF
        BIT     brset, 2, 0x04
        BIT     brclr, 2, 0x04
        BIT     brset, 2, 0xFB
        BIT     brclr, 2, 0xFB
        BIT     brset, 3, 0x00
        BIT     brclr, 3, 0x00
        BIT     brset, 3, 0xFF
        BIT     brclr, 3, 0xFF
        BIT     brset, 3, 0x08
        BIT     brclr, 3, 0x08
        BIT     brset, 3, 0xF7
        BIT     brclr, 3, 0xF7
        BIT     brset, 4, 0x00
        BIT     brclr, 4, 0x00
        BIT     brset, 4, 0xFF
        BIT     brclr, 4, 0xFF
        BIT     brset, 4, 0x10
        BIT     brclr, 4, 0x10
        BIT     brset, 4, 0xEF
        BIT     brclr, 4, 0xEF
        BIT     brset, 5, 0x00
        BIT     brclr, 5, 0x00
        BIT     brset, 5, 0xFF
        BIT     brclr, 5, 0xFF
        BIT     brset, 5, 0x20
        BIT     brclr, 5, 0x20
        BIT     brset, 5, 0xDF
        BIT     brclr, 5, 0xDF
        BIT     brset, 6, 0x00
        BIT     brclr, 6, 0x00
        BIT     brset, 6, 0xFF
        BIT     brclr, 6, 0xFF
        BIT     brset, 6, 0x40
        BIT     brclr, 6, 0x40
        BIT     brset, 6, 0xBF
        BIT     brclr, 6, 0xBF
        BIT     brset, 7, 0x00
        BIT     brclr, 7, 0x00
        BIT     brset, 7, 0xFF
        BIT     brclr, 7, 0xFF
        BIT     brset, 7, 0x80
        BIT     brclr, 7, 0x80
        BIT     brset, 7, 0x7F
        BIT     brclr, 7, 0x7F
; decrement and branch
        ldhx    #t0-0x10
        DBD     0x00
        DBA     0x00
        DBX     0x00
        DBI1    0x00
        DBS     0x00
        DBD     0x01
        DBA     0x01
        DBX     0x01
        DBI1    0x01
        DBS     0x01
        DBD     0x02
        DBA     0x02
        DBX     0x02
        DBI1    0x02
        DBS     0x02
        DBD     0x80
        DBA     0x80
        DBX     0x80
        DBI1    0x80
        DBS     0x80
        DBD     0xFF
        DBA     0xFF
        DBX     0xFF
        DBI1    0xFF
        DBS     0xFF
        ldx     #3                ; a counted loop
        clra
1$:     add     #7
        dbnzx   1$
        ora     #0              ; the flags DBNZ leaves are checked in known.s
        LOG
; compare and branch
        CBD     0x00, 0x00
        CBI     0x00, 0x00
        CBX     0x00, 0x00
        CBS     0x00, 0x00
        CBD     0x12, 0x12
        CBI     0x12, 0x12
        CBX     0x12, 0x12
        CBS     0x12, 0x12
        CBD     0x12, 0x13
        CBI     0x12, 0x13
        CBX     0x12, 0x13
        CBS     0x12, 0x13
        CBD     0x80, 0x7F
        CBI     0x80, 0x7F
        CBX     0x80, 0x7F
        CBS     0x80, 0x7F
        CBD     0xFF, 0xFF
        CBI     0xFF, 0xFF
        CBX     0xFF, 0xFF
        CBS     0xFF, 0xFF
; compare and branch with post-increment: find 0x33 in a table, H:X steps past each compare
        mov     #0x11,*t0
        mov     #0x22,*t1
        mov     #0x33,*t2
        mov     #0x44,*t3
        ldhx    #t0
        lda     #0x33
2$:     cbeq    ,x+,3$
        bra     2$
3$:     LOGHX
        ldhx    #t0-1
4$:     cbeq    1,x+,5$
        bra     4$
5$:     LOGHX
        ldhx    #t0
        lda     #0x55
        cbeq    ,x+,6$
6$:     LOGHX
        END
