; The index register pair and 16-bit instructions (LDHX, STHX, CPHX in every form, AIX, AIS, TSX, TXS),
; MUL, DIV (division by zero included), NSA, the MOV forms, CLRH, transfers, pushes and pulls, TAP and TPA.
        .cs08
        .include "testlog.inc"

; Logs H, X and the flags the last instruction left.
        .macro  HXF
        tpa
        psha
        LOGHX
        pula
        LOG
        .endm

; Logs A, the flags, and H.
        .macro  AHF
        LOG
        pshh
        pula
        LOG
        .endm

        .macro  CPI     hx, m
        ldhx    #m
        sthx    *t0
        sthx    wide
        ldhx    #hx
        cphx    #m
        HXF
        cphx    *t0
        HXF
        cphx    wide
        HXF
        ldhx    #m
        pshx
        pshh
        ldhx    #hx
        cphx    1,s
        HXF
        ais     #2
        .endm

        .macro  MULT    a, x
        lda     #0xFF
        tap
        lda     #a
        ldx     #x
        mul
        LOG
        txa
        LOG
        .endm

        .macro  DIVI    hx, a
        ldhx    #hx
        lda     #a
        div
        AHF
        .endm

        BEGIN
; loads of H:X
        ldhx    #0x0000
        HXF
        sthx    *t0
        LOGM    *t0
        LOGM    *t1
        sthx    wide
        LOGM    wide
        ldhx    #0
        ldhx    *t0
        HXF
        ldhx    #0
        ldhx    wide
        HXF
        ldhx    #t0
        ldhx    ,x
        HXF
        ldhx    #t0-0x20
        ldhx    0x20,x
        HXF
        ldhx    #wide-0x300
        ldhx    0x300,x
        HXF
        ldhx    #0x0000
        pshx
        pshh
        ldhx    #0
        ldhx    1,s
        HXF
        ldhx    #0x5555
        sthx    1,s
        HXF
        pula
        LOG
        pula
        LOG
        ldhx    #0x8000
        HXF
        sthx    *t0
        LOGM    *t0
        LOGM    *t1
        sthx    wide
        LOGM    wide
        ldhx    #0
        ldhx    *t0
        HXF
        ldhx    #0
        ldhx    wide
        HXF
        ldhx    #t0
        ldhx    ,x
        HXF
        ldhx    #t0-0x20
        ldhx    0x20,x
        HXF
        ldhx    #wide-0x300
        ldhx    0x300,x
        HXF
        ldhx    #0x8000
        pshx
        pshh
        ldhx    #0
        ldhx    1,s
        HXF
        ldhx    #0x5555
        sthx    1,s
        HXF
        pula
        LOG
        pula
        LOG
        ldhx    #0x1234
        HXF
        sthx    *t0
        LOGM    *t0
        LOGM    *t1
        sthx    wide
        LOGM    wide
        ldhx    #0
        ldhx    *t0
        HXF
        ldhx    #0
        ldhx    wide
        HXF
        ldhx    #t0
        ldhx    ,x
        HXF
        ldhx    #t0-0x20
        ldhx    0x20,x
        HXF
        ldhx    #wide-0x300
        ldhx    0x300,x
        HXF
        ldhx    #0x1234
        pshx
        pshh
        ldhx    #0
        ldhx    1,s
        HXF
        ldhx    #0x5555
        sthx    1,s
        HXF
        pula
        LOG
        pula
        LOG
        ldhx    #0x00FF
        HXF
        sthx    *t0
        LOGM    *t0
        LOGM    *t1
        sthx    wide
        LOGM    wide
        ldhx    #0
        ldhx    *t0
        HXF
        ldhx    #0
        ldhx    wide
        HXF
        ldhx    #t0
        ldhx    ,x
        HXF
        ldhx    #t0-0x20
        ldhx    0x20,x
        HXF
        ldhx    #wide-0x300
        ldhx    0x300,x
        HXF
        ldhx    #0x00FF
        pshx
        pshh
        ldhx    #0
        ldhx    1,s
        HXF
        ldhx    #0x5555
        sthx    1,s
        HXF
        pula
        LOG
        pula
        LOG
; 16-bit compares
        CPI     0x0000, 0x0000
        CPI     0x8000, 0x0001
        CPI     0x0000, 0x8000
        CPI     0x7FFF, 0xFFFF
        CPI     0x1234, 0x1235
        CPI     0xFFFF, 0xFFFF
        CPI     0x8000, 0x7FFF
; AIX, AIS, TSX, TXS
        ldhx    #0
        aix     #-1
        HXF
        aix     #0x7F
        HXF
        ldhx    #0x0050
        aix     #-0x80
        HXF
        ais     #-4
        tsx
        HXF
        ais     #0x7F
        tsx
        HXF
        ais     #-0x7B
        tsx
        HXF
        ldhx    #0x0E00
        txs
        lda     #0x3C
        psha
        tsx
        HXF
        lda     0,x
        LOG
        pula
        ldhx    #0x0F00
        txs
; multiply
        MULT    0x10, 0x10
        MULT    0xFF, 0xFF
        MULT    0x00, 0x55
        MULT    0x0F, 0x11
        MULT    0x80, 0x02
; divide
        DIVI    0x0002, 0x07
        DIVI    0x00FF, 0xFF
        DIVI    0xFEFF, 0xFF
        DIVI    0x0102, 0x00
        DIVI    0x1256, 0x34
        DIVI    0x0001, 0x00
        DIVI    0x0500, 0x23
        DIVI    0x0000, 0x00
; nibble swap
        lda     #0x1E
        nsa
        LOG
        lda     #0x00
        nsa
        LOG
        lda     #0xF0
        nsa
        LOG
; moves
        mov     #0x80,*t0
        LOGM    *t0
        mov     #0x00,*t1
        LOGM    *t1
        mov     *t0,*t2
        LOGM    *t2
        mov     *t1,*t3
        LOGM    *t3
        ldhx    #wide
        mov     *t0,x+
        HXF
        mov     *t2,x+
        HXF
        ldhx    #wide
        mov     ,x+,*t3
        HXF
        LOGM    *t3
        ldhx    #0xFFFF
        mov     *t1,x+
        HXF
        LOGM    0xFFFF
; CLRH, transfers, pushes and pulls, TAP and TPA
        ldhx    #0x1234
        lda     #0x9F
        tap
        clrh
        HXF
        lda     #0x80
        tax
        HXF
        ldx     #0x00
        lda     #0x7F
        txa
        LOG
        lda     #0x11
        ldx     #0x22
        ldhx    #0x3322
        lda     #0x11
        psha
        pshx
        pshh
        clra
        clrx
        clrh
        pula
        LOG
        pulx
        pulh
        HXF
        pula
        LOG
        lda     #0x00
        tap
        tpa
        LOG
        lda     #0xFF
        tap
        tpa
        LOG
        lda     #0x01
        tap
        tpa
        LOG
        lda     #0x80
        tap
        tpa
        LOG
        lda     #0x10
        tap
        tpa
        LOG
        lda     #0x08
        tap
        tpa
        LOG
        lda     #0x60
        tap
        tpa
        LOG
        END
