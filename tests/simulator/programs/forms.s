; Every instruction form of the HCS08 once, for the check that each step consumes exactly the bytes
; the assembler encodes. Not meant to run as a program.
        .cs08
        .area   CODE (ABS)
        .org    0x8000
here:
        brset   #0,*0x80,here
        brclr   #0,*0x80,here
        brset   #1,*0x80,here
        brclr   #1,*0x80,here
        brset   #2,*0x80,here
        brclr   #2,*0x80,here
        brset   #3,*0x80,here
        brclr   #3,*0x80,here
        brset   #4,*0x80,here
        brclr   #4,*0x80,here
        brset   #5,*0x80,here
        brclr   #5,*0x80,here
        brset   #6,*0x80,here
        brclr   #6,*0x80,here
        brset   #7,*0x80,here
        brclr   #7,*0x80,here
        bset    #0,*0x80
        bclr    #0,*0x80
        bset    #1,*0x80
        bclr    #1,*0x80
        bset    #2,*0x80
        bclr    #2,*0x80
        bset    #3,*0x80
        bclr    #3,*0x80
        bset    #4,*0x80
        bclr    #4,*0x80
        bset    #5,*0x80
        bclr    #5,*0x80
        bset    #6,*0x80
        bclr    #6,*0x80
        bset    #7,*0x80
        bclr    #7,*0x80
        bra     here
        brn     here
        bhi     here
        bls     here
        bcc     here
        bcs     here
        bne     here
        beq     here
        bhcc    here
        bhcs    here
        bpl     here
        bmi     here
        bmc     here
        bms     here
        bil     here
        bih     here
        bge     here
        blt     here
        bgt     here
        ble     here
        bsr     here
        neg     *0x80
        nega    
        negx    
        neg     0x10,x
        neg     ,x
        neg     0x10,s
        com     *0x80
        coma    
        comx    
        com     0x10,x
        com     ,x
        com     0x10,s
        lsr     *0x80
        lsra    
        lsrx    
        lsr     0x10,x
        lsr     ,x
        lsr     0x10,s
        ror     *0x80
        rora    
        rorx    
        ror     0x10,x
        ror     ,x
        ror     0x10,s
        asr     *0x80
        asra    
        asrx    
        asr     0x10,x
        asr     ,x
        asr     0x10,s
        lsl     *0x80
        lsla    
        lslx    
        lsl     0x10,x
        lsl     ,x
        lsl     0x10,s
        rol     *0x80
        rola    
        rolx    
        rol     0x10,x
        rol     ,x
        rol     0x10,s
        dec     *0x80
        deca    
        decx    
        dec     0x10,x
        dec     ,x
        dec     0x10,s
        inc     *0x80
        inca    
        incx    
        inc     0x10,x
        inc     ,x
        inc     0x10,s
        tst     *0x80
        tsta    
        tstx    
        tst     0x10,x
        tst     ,x
        tst     0x10,s
        clr     *0x80
        clra    
        clrx    
        clr     0x10,x
        clr     ,x
        clr     0x10,s
near:
        cbeq    *0x80,near
        cbeqa   #0x12,near
        cbeqx   #0x12,near
        cbeq    0x10,x+,near
        cbeq    ,x+,near
        cbeq    0x10,s,near
        dbnz    *0x80,near
        dbnza   near
        dbnzx   near
        dbnz    0x10,x,near
        dbnz    ,x,near
        dbnz    0x10,s,near
        ldhx    #0x1234
        ldhx    *0x80
        ldhx    0x1234
        ldhx    ,x
        ldhx    0x10,x
        ldhx    0x1234,x
        ldhx    0x10,s
        sthx    *0x80
        sthx    0x1234
        sthx    0x10,s
        cphx    #0x1234
        cphx    *0x80
        cphx    0x1234
        cphx    0x10,s
        mul
        div
        nsa
        daa
        mov     *0x80,*0x81
        mov     *0x80,x+
        mov     #0x12,*0x80
        mov     ,x+,*0x80
        rti
        rts
        bgnd
        swi
        tap
        tpa
        pula
        psha
        pulx
        pshx
        pulh
        pshh
        clrh
        stop
        wait
        txs
        tsx
        tax
        clc
        sec
        cli
        sei
        rsp
        nop
        txa
        ais     #-4
        aix     #-4
        sub     #0x12
        sub     *0x80
        sub     0x1234
        sub     0x1234,x
        sub     0x10,x
        sub     ,x
        sub     0x1234,s
        sub     0x10,s
        cmp     #0x12
        cmp     *0x80
        cmp     0x1234
        cmp     0x1234,x
        cmp     0x10,x
        cmp     ,x
        cmp     0x1234,s
        cmp     0x10,s
        sbc     #0x12
        sbc     *0x80
        sbc     0x1234
        sbc     0x1234,x
        sbc     0x10,x
        sbc     ,x
        sbc     0x1234,s
        sbc     0x10,s
        cpx     #0x12
        cpx     *0x80
        cpx     0x1234
        cpx     0x1234,x
        cpx     0x10,x
        cpx     ,x
        cpx     0x1234,s
        cpx     0x10,s
        and     #0x12
        and     *0x80
        and     0x1234
        and     0x1234,x
        and     0x10,x
        and     ,x
        and     0x1234,s
        and     0x10,s
        bit     #0x12
        bit     *0x80
        bit     0x1234
        bit     0x1234,x
        bit     0x10,x
        bit     ,x
        bit     0x1234,s
        bit     0x10,s
        lda     #0x12
        lda     *0x80
        lda     0x1234
        lda     0x1234,x
        lda     0x10,x
        lda     ,x
        lda     0x1234,s
        lda     0x10,s
        eor     #0x12
        eor     *0x80
        eor     0x1234
        eor     0x1234,x
        eor     0x10,x
        eor     ,x
        eor     0x1234,s
        eor     0x10,s
        adc     #0x12
        adc     *0x80
        adc     0x1234
        adc     0x1234,x
        adc     0x10,x
        adc     ,x
        adc     0x1234,s
        adc     0x10,s
        ora     #0x12
        ora     *0x80
        ora     0x1234
        ora     0x1234,x
        ora     0x10,x
        ora     ,x
        ora     0x1234,s
        ora     0x10,s
        add     #0x12
        add     *0x80
        add     0x1234
        add     0x1234,x
        add     0x10,x
        add     ,x
        add     0x1234,s
        add     0x10,s
        ldx     #0x12
        ldx     *0x80
        ldx     0x1234
        ldx     0x1234,x
        ldx     0x10,x
        ldx     ,x
        ldx     0x1234,s
        ldx     0x10,s
        sta     *0x80
        sta     0x1234
        sta     0x1234,x
        sta     0x10,x
        sta     ,x
        sta     0x1234,s
        sta     0x10,s
        stx     *0x80
        stx     0x1234
        stx     0x1234,x
        stx     0x10,x
        stx     ,x
        stx     0x1234,s
        stx     0x10,s
        jmp     *0x80
        jmp     0x1234
        jmp     0x1234,x
        jmp     0x10,x
        jmp     ,x
        jsr     *0x80
        jsr     0x1234
        jsr     0x1234,x
        jsr     0x10,x
        jsr     ,x
