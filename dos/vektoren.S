# The interrupt handlers. They run on whatever DS the interrupted code had, so
# they reach the program's variables through CS, which is the program's segment.
        .code16
        .text

# INT 1Bh, called by the BIOS keyboard handler on Ctrl-Break: a flag, which
# the screen driver looks at after each write. The BIOS has set its own break
# flag (bit 7 of 0040:0071) and left a key 0000h; FreeDOS would take either
# for a break at its next request, so both go at once.
        .globl Strg_pause_hook
Strg_pause_hook:
        movb $1, %cs:Strg_pause
        push %ds
        push %ax
        mov $0x40, %ax
        mov %ax, %ds
        andb $0x7F, 0x71
        mov 0x1C, %ax                   # keyboard buffer: head = tail, no key waits
        mov %ax, 0x1A
        pop %ax
        pop %ds
        iret

# INT 23h, called by DOS when it sees Ctrl-C during one of its services, on the
# program's own stack. Once the run is ending it lets DOS go on instead.
        .globl Strg_c_hook
Strg_c_hook:
        cmpb $0, %cs:Im_ende
        jne 1f
        mov %cs, %ax
        mov %ax, %ds
        mov %ax, %es
        movzwl %sp, %esp
        cld
        calll Strg_c_ende
1:      iret

# INT 24h, called by DOS on a critical device error: note the error code (low
# byte of DI) and make the request fail, so no Abort/Retry prompt appears.
        .globl Kritisch_hook
Kritisch_hook:
        push %ax
        mov %di, %ax
        mov $1, %ah
        mov %ax, %cs:Kritischer_fehler
        pop %ax
        mov $3, %al             # 3: fail the request; DOS returns an error to the caller
        iret

# INT 00h, raised by the processor on a division by zero or a quotient too
# large; the return address is that of the failing instruction.
        .globl Teilung_hook
Teilung_hook:
        pop %ax
        mov %cs, %bx
        mov %bx, %ds
        mov %bx, %es
        movzwl %ax, %eax
        movzwl %sp, %esp
        cld
        pushl %eax
        calll Teilungsfehler
