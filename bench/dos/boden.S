# BODEN.EXE W G SOURCE TARGET: the floor that KELVO.EXE is timed against.
# The same job in the fewest instructions found: DOS reads of G x 12 KiB
# (2 or 4), the samples turned in place by rotates in memory, one DOS write
# per read. W is 2 for 16-bit samples, 3 for 24-bit; status 1 on any
# failure. The bench writes the tail with single blanks, so no parsing
# beyond that is done.
        .code16
        .text

        .set GROESSTE, 49152

        .globl Dos_start
Dos_start:
        # The tail from PSP offset 81h, every blank turned into an end of name.
        mov Psp_segment, %ax
        mov %ax, %fs
        xor %cx, %cx
        movb %fs:0x80, %cl
        mov $0x81, %si
        mov $zeile, %di
1:      jcxz 2f
        movb %fs:(%si), %al
        cmp $' ', %al
        ja 3f
        xor %al, %al
3:      mov %al, (%di)
        inc %si
        inc %di
        dec %cx
        jmp 1b
2:      movb $0, (%di)

        # " W G SOURCE TARGET": W at 1, G at 3, the source at 5, the target behind it.
        movb zeile+1, %al
        mov %al, breite
        movb zeile+3, %al
        sub $'0', %al
        mov $12288, %cx
        mul %cx
        mov %ax, groesse
        mov $zeile+5, %dx
        mov %dx, %di
4:      cmpb $0, (%di)
        je 5f
        inc %di
        jmp 4b
5:      inc %di
        mov $0x3D00, %ax                # open for reading
        int $0x21
        jc fehler
        mov %ax, ein
        mov %di, %dx
        mov $0x3C00, %ax                # create
        xor %cx, %cx
        int $0x21
        jc fehler
        mov %ax, aus

block:
        mov $0x3F00, %ax                # read
        mov ein, %bx
        mov groesse, %cx
        mov $puffer, %dx
        int $0x21
        jc fehler
        test %ax, %ax
        jz fertig
        mov %ax, gelesen
        mov $puffer, %bx
        cmpb $'3', breite
        je drei

        # Rounds of 32 samples, the last one reaching past the bytes read into
        # the buffer's slack, which is never written.
        add $63, %ax
        shr $6, %ax
        mov %ax, %cx
6:
        .irp o, 0,2,4,6,8,10,12,14,16,18,20,22,24,26,28,30,32,34,36,38,40,42,44,46,48,50,52,54,56,58,60,62
        rolw $8, \o(%bx)
        .endr
        add $64, %bx
        dec %cx
        jnz 6b
        jmp schreiben

        # Rounds of 16 pairs of samples; a lone last sample comes out right too.
drei:
        add $95, %ax
        xor %dx, %dx
        mov $96, %cx
        div %cx
        mov %ax, %cx
7:
        .irp o, 0,6,12,18,24,30,36,42,48,54,60,66,72,78,84,90
        roll $16, \o(%bx)
        roll $16, \o+1(%bx)
        roll $16, \o+2(%bx)
        .endr
        add $96, %bx
        dec %cx
        jnz 7b

schreiben:
        mov $0x4000, %ax                # write
        mov aus, %bx
        mov gelesen, %cx
        mov $puffer, %dx
        int $0x21
        jc fehler
        cmp gelesen, %ax
        jne fehler
        jmp block

fertig:
        mov $0x3E00, %ax                # close
        mov aus, %bx
        int $0x21
        mov $0x4C00, %ax
        int $0x21
fehler:
        mov $0x4C01, %ax
        int $0x21

        .bss
        .globl Psp_segment
Psp_segment:    .word 0
ein:            .word 0
aus:            .word 0
gelesen:        .word 0
groesse:        .word 0
breite:         .byte 0
zeile:          .space 130
        .balign 16
# Slack of one round behind the buffer for the last, partial round.
puffer:         .space GROESSTE + 96
