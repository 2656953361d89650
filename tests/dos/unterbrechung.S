# The harness's interrupt hooks, which press Ctrl-Break or Ctrl-C for the child.
# They find DS anything and take the harness's own from the code segment.
        .code16
        .text

# Goes on to the handler whose far address is at ZIEL, in the harness's data,
# with every register and flag as it is: the address goes on the stack, for a
# far return.
        .macro weiter ziel
        sub $4, %sp
        push %bp
        mov %sp, %bp
        push %ds
        push %ax
        mov %cs:Datensegment, %ds
        mov \ziel, %ax
        mov %ax, 2(%bp)
        mov \ziel+2, %ax
        mov %ax, 4(%bp)
        pop %ax
        pop %ds
        pop %bp
        lret
        .endm

# INT 1Ch, the BIOS timer tick (18.2 a second). When the countdown, started
# by the child's first file creation, runs out and the child has taken over the vector Ziel_vektor (1Bh or
# 23h), call the child's handler: for 1Bh as the BIOS keyboard handler does on
# Ctrl-Break, for 23h as DOS does when it sees Ctrl-C. With Taste_legen, put
# a Ctrl-C key into the keyboard buffer instead, for the child to find.
        .globl Uhr_hook
Uhr_hook:
        push %ds
        push %es
        push %ax
        push %bx
        mov %cs:Datensegment, %ds
        cmpw $0, Ticks_bis_pause
        je 5f
        decw Ticks_bis_pause
        jnz 5f
        cmpb $0, Taste_legen
        je 3f
        movw $1, Pause_gerufen
        call Taste_strg_c
        jmp 5f
3:      xor %ax, %ax
        mov %ax, %es
        mov Ziel_vektor, %bx            # 0000:006C for INT 1Bh, 0000:008C for INT 23h
        mov %es:(%bx), %ax
        cmp %ax, Pause_alt
        jne 4f
        movw $1, Ticks_bis_pause        # the child has not hooked it yet: next tick
        jmp 5f
4:      movw $1, Pause_gerufen
        # A Ctrl-C handler ends the child without returning here: acknowledge
        # the timer interrupt first (port 20h, EOI), or the timer would stop.
        mov $0x20, %al
        out %al, $0x20
        cmp $0x6C, %bx
        jne 6f
        call Bios_pause
6:      pushf
        lcall *%es:(%bx)
5:      pop %bx
        pop %ax
        pop %es
        pop %ds
        weiter Uhr_alt


# What the BIOS keyboard handler does with a Ctrl-C that nobody asks for: the
# key 2E03h (scan code of C, ASCII 03h) stored at the keyboard buffer's
# tail, which wraps from its end (0040:0082) to its start (0040:0080).
# DOSBox's DOS then never sees it. Keeps every register.
Taste_strg_c:
        push %ds
        push %ax
        push %bx
        mov $0x40, %ax
        mov %ax, %ds
        mov 0x1C, %bx
        movw $0x2E03, (%bx)
        add $2, %bx
        cmp 0x82, %bx
        jb 1f
        mov 0x80, %bx
1:      mov %bx, 0x1C
        pop %bx
        pop %ax
        pop %ds
        ret

# What the BIOS keyboard handler does on Ctrl-Break before it calls INT 1Bh:
# the keyboard buffer emptied and a key 0000h put in it, and bit 7 of
# 0040:0071 set. Keeps every register.
Bios_pause:
        push %ds
        push %ax
        push %bx
        mov $0x40, %ax
        mov %ax, %ds
        mov 0x80, %bx                   # 0040:0080: start of the keyboard buffer
        mov %bx, 0x1A                   # head
        movw $0, (%bx)
        add $2, %bx
        mov %bx, 0x1C                   # tail: one key waits
        orb $0x80, 0x71
        pop %bx
        pop %ax
        pop %ds
        ret

# INT 21h while the child runs, as a real DOS with BREAK ON sees it. At the
# start of every request, like FreeDOS, a set bit 7 of 0040:0071 is a
# pending break: the bit is cleared and the child's INT 23h called. At the
# start of the Bruch_nach-th request with AH = Bruch_ah, a break arrives:
# for Bruch_art 'C' a Ctrl-C, which DOS answers with INT 23h; for 'B' a
# Ctrl-Break, which the BIOS answers with INT 1Bh. INT 23h is called with the
# registers and stack of the request, and a return from it goes on with the
# request, as in DOS. For 'E' the request meets a critical error, for 'Z'
# the child a divide error.
        .globl Dos_hook
Dos_hook:
        push %ds
        push %ax
        mov $0x40, %ax
        mov %ax, %ds
        testb $0x80, 0x71
        jz 1f
        andb $0x7F, 0x71
        pop %ax
        pop %ds
        int $0x23
        jmp Dos_hook
1:      mov %cs:Datensegment, %ds
        pop %ax
        cmp $0x60, %ah
        jne 10f
        cmpb $0, Subst_laufwerk
        jne Wahrer_name
10:
        # The timer's countdown starts at the child's first creation of a file.
        cmpw $0, Ticks_nach_anlegen
        je 4f
        cmp $0x3C, %ah
        jne 4f
        push %ax
        mov Ticks_nach_anlegen, %ax
        mov %ax, Ticks_bis_pause
        movw $0, Ticks_nach_anlegen
        pop %ax
4:      cmpw $0, Bruch_nach
        je 2f
        cmp Bruch_ah, %ah
        jne 2f
        decw Bruch_nach
        jnz 2f
        cmpb $'E', Bruch_art
        je 8f
        cmpb $'Z', Bruch_art
        je 9f
        movw $1, Pause_gerufen
        cmpb $'B', Bruch_art
        pop %ds                         # the request's own DS again; the flags stay
        je 3f
        int $0x23
        jmp 7f
3:      call Bios_pause
        int $0x1B
        jmp Dos_hook
2:      cmpb $0, Platte_knapp
        jne Knapp
        pop %ds
7:      weiter Dos_alt

# A disk that holds no more than Platte_grenze bytes of any file (handles
# from 5 on, the program's own): a write (AH=40h) that would pass that byte
# stores what fits before it and returns that count, with no error, as DOS
# does on a full disk; nothing fits, it stores nothing and returns 0. The
# handle's position comes from DOS (AX=4201h, CX:DX = 0). Every register
# keeps its upper half.
Knapp:
        cmp $0x40, %ah
        jne 29f
        cmp $5, %bx
        jb 29f
        jcxz 29f
        push %eax
        push %edx
        push %ecx
        mov $0x4201, %ax
        xor %cx, %cx
        xor %dx, %dx
        pushf
        lcall *Dos_alt
        shl $16, %edx
        mov %ax, %dx
        mov Platte_grenze, %eax
        sub %edx, %eax
        jae 25f
        xor %eax, %eax
25:     pop %ecx
        movzwl %cx, %edx
        cmp %edx, %eax
        jae 27f
        mov %ax, %cx
27:     pop %edx
        pop %eax
        jcxz 28f
29:     pop %ds
        weiter Dos_alt
28:     pop %ds
        xor %ax, %ax
        push %bp
        mov %sp, %bp
        andw $0xFFFE, 6(%bp)            # the carry flag clear in the FLAGS that IRET takes back
        pop %bp
        iret

# TRUENAME (AH=60h) as a real DOS answers it after SUBST x: C:\, which
# DOSBox has not: the name DOS gives for drive Subst_laufwerk is put on C.
# DOS is called as by INT, returning here with its flags, which go back to
# the child in the FLAGS that IRET takes.
Wahrer_name:
        pop %ds
        pushf
        push %cs
        pushw $11f
        weiter Dos_alt
11:     jc 12f
        push %ds
        push %ax
        mov %cs:Datensegment, %ds
        mov Subst_laufwerk, %al
        cmp %al, %es:(%di)
        jne 13f
        movb $'C', %es:(%di)
13:     pop %ax
        pop %ds
        clc
12:     push %bp
        mov %sp, %bp
        jc 14f
        andw $0xFFFE, 6(%bp)
        pop %bp
        iret
14:     orw $1, 6(%bp)
        pop %bp
        iret

# A write fault (code 0Ah in DI) on drive A:, as DOS reports it to INT 24h
# with fail, retry and ignore allowed. Failed, the request ends with the
# carry flag and DOS's code 83; any other answer lets it go on to DOS.
8:      pop %ds
        push %ax
        push %di
        mov $0x0A, %di
        mov $0x3F00, %ax                # AH: a write to the data area, all three answers allowed
        int $0x24
        cmp $3, %al
        pop %di
        pop %ax
        jne 7b
        mov $83, %ax
        push %bp
        mov %sp, %bp
        orw $1, 6(%bp)                  # the carry flag in the FLAGS that IRET takes back
        pop %bp
        iret

# A divide error, raised as the processor raises one, with the request's registers.
9:      pop %ds
        int $0x00
