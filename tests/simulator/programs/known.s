; Cases where ucsim's shc08 departs from the HCS08 reference manual. Every result is stored at a fixed
; address from 0x0200 on, so the test can name the bytes where the two simulators are expected to differ.
        .cs08
        .include "testlog.inc"
        res     = 0x0200

        BEGIN
; DAA writes the decimal correction into A and sets N and Z from it.
        lda     #0x09
        add     #0x08
        daa
        sta     res+0x00        ; 0x17
        tpa
        sta     res+0x01
        lda     #0x99
        add     #0x01
        daa
        psha
        tpa
        sta     res+0x03        ; Z and C
        pula
        sta     res+0x02        ; 0x00
; DBNZ changes no flag.
        mov     #2,*t0
        clra
        dbnz    *t0,1$
1$:     tpa
        sta     res+0x04        ; Z from CLRA
        ldx     #2
        lda     #0x80
        dbnzx   2$
2$:     tpa
        sta     res+0x05        ; N from LDA
; Stores whose effective address passes 0xFFFF wrap around to the bottom of memory.
        lda     #0x5A
        ldhx    #res+0x11
        sta     0xFFFF,x        ; to res+0x10
        ldhx    #0xFFF0
        sta     0x230,x         ; to res+0x20
        sta     0xFF,x          ; to 0x00EF
        ldhx    #0xFFF1
        txs
        lda     #0xA6
        sta     0xF8,s          ; to 0x00E8
        ldhx    #0x0F00
        txs
        lda     #0xC3
        sta     0xF322,s        ; to res+0x21
; Pushes wrap from 0x0000 to 0xFFFF, and STHX at 0xFFFF writes its second byte to 0x0000.
        ldhx    #0x0002
        txs
        lda     #0x77
        psha                    ; to 0x0001
        psha                    ; to 0x0000
        psha                    ; to 0xFFFF
        tsx
        sthx    res+0x06        ; SP + 1 = 0xFFFF
        lda     0xFFFF
        sta     res+0x18
        ldhx    #0x0F00
        txs
        ldhx    #0x1234
        sthx    0xFFFF          ; 0x12 to 0xFFFF, 0x34 to 0x0000
; Loads whose effective address passes 0xFFFF read from the bottom of memory.
        mov     #0x3C,*t0
        ldhx    #t0+1
        lda     0xFFFF,x
        sta     res+0x08        ; 0x3C
; RSP sets only the low byte of SP.
        ldhx    #0x0E11
        txs
        rsp
        tsx
        sthx    res+0x0A        ; 0x0F00
        ldhx    #0x0F00
        txs
; SWI sets the interrupt mask; the service routine records the flags it finds.
        clra
        tap
        swi
; DIV with a quotient above 255 leaves its low byte in A and sets C (the manual leaves A open).
        ldhx    #0x0502
        clra
        div
        psha
        tpa
        sta     res+0x0D
        pula
        sta     res+0x0C        ; 0x80
        ldhx    #0x0201
        clra
        div
        psha
        tpa
        sta     res+0x0F        ; Z and C
        pula
        sta     res+0x0E        ; 0x00
; Leave the registers alike in both simulators.
        ldhx    #0x0F00
        txs
        ldhx    #0
        clra
        bra     finish
isr:    tpa
        sta     res+0x19        ; I set
        rti
finish:
        END
        .org    0xFFFC
        .dw     isr
