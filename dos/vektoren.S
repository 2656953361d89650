# The interrupt handlers. They run on whatever DS the interrupted code had, so
# they take the program's data segment from the word the start-up code left
# in the code segment, which CS reaches.
        .code16
        .text

# INT 1Bh, called by the BIOS keyboard handler on Ctrl-Break: a flag, which
# the screen driver looks at after each write. The BIOS has set its own break
# flag (bit 7 of 0040:0071) and left a key 0000h; FreeDOS would take either
# for a break at its next request, so both go at once.
        .globl Strg_pause_hook
Strg_pause_hook:
        push %ds
        push %ax
        mov %cs:Datensegment, %ds
        movb $1, Strg_pause
        mov $0x40, %ax
        mov %ax, %ds
        andb $0x7F, 0x71
        mov 0x1C, %ax                   # keyboard buffer: head = tail, no key waits
        mov %ax, 0x1A
        pop %ax
        pop %ds
        iret

# INT 23h, called by DOS when it sees Ctrl-C during one of its services: a
# flag, and DOS goes on with the request. The run ends behind it, where the
# converter looks for what is pending.
        .globl Strg_c_hook
Strg_c_hook:
        push %ds
        mov %cs:Datensegment, %ds
        movb $1, Strg_c
        movb $1, Anlass_da
        pop %ds
        iret

# INT 24h, called by DOS on a critical device error: note the error code (low
# byte of DI) and make the request fail, so no Abort/Retry prompt appears.
        .globl Kritisch_hook
Kritisch_hook:
        push %ds
        push %ax
        mov %cs:Datensegment, %ds
        mov %di, %ax
        mov $1, %ah
        mov %ax, Kritischer_fehler
        pop %ax
        pop %ds
        mov $3, %al             # 3: fail the request; DOS returns an error to the caller
        iret

# INT 00h, raised by the processor on a division by zero or a quotient too
# large; the return address is that of the failing instruction.
        .globl Teilung_hook
Teilung_hook:
        pop %ax
        mov %cs:Datensegment, %ds
        mov %cs:Datensegment, %es
        movzwl %ax, %eax
        movzwl %sp, %esp
        cld
        pushl %eax
        calll Teilungsfehler
