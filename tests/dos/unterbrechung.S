# The harness's interrupt hooks, which press Ctrl-Break or Ctrl-C for the child.
        .code16
        .text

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

