# The two pieces of the test harness that C++ cannot express: starting a
# child program, and a timer hook that presses Ctrl-Break for the child.
        .code16
        .text

# uint32_t Ausfuehren(const char *name, const void *block): EXEC (INT 21h
# AX=4B00h), then the child's status from AH=4Dh: AL code, AH how it ended.
# Bit 16 of the result marks an EXEC that failed, with DOS's code in AX.
        .globl Ausfuehren
Ausfuehren:
        pushl %ebp
        pushl %ebx
        pushl %esi
        pushl %edi
        movl 20(%esp), %edx
        movl 24(%esp), %ebx
        mov %sp, %cs:gesichert_sp
        mov $0x4B00, %ax
        int $0x21
        # DOS 2 keeps nothing but CS:IP over an EXEC; take the rest back.
        mov %cs, %bx
        mov %bx, %ds
        mov %bx, %es
        cli
        mov %bx, %ss
        mov %cs:gesichert_sp, %sp
        sti
        movzwl %sp, %esp
        cld
        jc 1f
        mov $0x4D00, %ax
        int $0x21
        movzwl %ax, %eax
        jmp 2f
1:      movzwl %ax, %eax
        orl $0x10000, %eax
2:      popl %edi
        popl %esi
        popl %ebx
        popl %ebp
        retl

# INT 1Ch, the BIOS timer tick (18.2 a second). When the countdown set by the
# harness runs out and the child has taken over the vector Ziel_vektor (1Bh or
# 23h), call the child's handler: for 1Bh as the BIOS keyboard handler does on
# Ctrl-Break, for 23h as DOS does when it sees Ctrl-C.
        .globl Uhr_hook
Uhr_hook:
        cmpw $0, %cs:Ticks_bis_pause
        je 3f
        decw %cs:Ticks_bis_pause
        jnz 3f
        push %ds
        push %ax
        push %bx
        xor %ax, %ax
        mov %ax, %ds
        mov %cs:Ziel_vektor, %bx        # 0000:006C for INT 1Bh, 0000:008C for INT 23h
        mov (%bx), %ax
        cmp %ax, %cs:Pause_alt
        jne 4f
        movw $1, %cs:Ticks_bis_pause    # the child has not hooked it yet: next tick
        jmp 5f
4:      movw $1, %cs:Pause_gerufen
        # A Ctrl-C handler ends the child without returning here: acknowledge
        # the timer interrupt first (port 20h, EOI), or the timer would stop.
        mov $0x20, %al
        out %al, $0x20
        pushf
        lcall *(%bx)
5:      pop %bx
        pop %ax
        pop %ds
3:      ljmp *%cs:Uhr_alt

        .data
gesichert_sp:
        .word 0
