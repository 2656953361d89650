# Entry of every DOS program of this project: check the processor, point DS,
# ES and SS at the data segment behind the code, clear what the file does not
# hold, and call Dos_start.
        .code16
        .section .text.start, "ax"
        .globl _start
_start:
        # Only 8086 instructions until the processor is known to be a 386.
        pushf
        pushf
        pop %ax
        and $0x0FFF, %ax
        push %ax
        popf
        pushf
        pop %ax
        and $0xF000, %ax
        # An 8086 or 80186 cannot clear FLAGS bits 12-15; they always read as set.
        cmp $0xF000, %ax
        je kein_386
        mov $0xF000, %ax
        push %ax
        popf
        pushf
        pop %ax
        # An 80286 in real mode cannot set FLAGS bits 12-15; they always read as clear.
        test $0xF000, %ax
        jz kein_386
        popf

        mov %ds, %dx            # DOS starts an MZ program with DS = ES = its PSP
        mov %cs, %ax
        add $__code_absaetze, %ax
        mov %ax, %cs:Datensegment
        mov %ax, %ds
        mov %ax, %es
        cli
        mov %ax, %ss
        # The high halves of ESP and EBP must be zero: the compiled code
        # addresses the stack through the 32-bit registers.
        mov $Stapel_oben, %esp
        sti
        xor %ebp, %ebp
        cld
        mov $__bss_anfang, %di
        mov $__bss_ende, %cx
        sub %di, %cx
        xor %al, %al
        rep stosb
        mov %dx, Psp_segment
        calll Dos_start
1:      hlt
        jmp 1b

kein_386:
        popf
        # The text lies in the code segment, with this code.
        push %cs
        pop %ds
        mov $0x40, %ah          # INT 21h AH=40h: write to a handle
        mov $1, %bx             # standard output, so that a redirection catches it
        mov $kein_386_ende - kein_386_text, %cx
        mov $kein_386_text, %dx
        int $0x21
        mov $0x4CFF, %ax        # INT 21h AH=4Ch: end the process, status 255
        int $0x21

kein_386_text:
        .ascii "80386 or later required\r\n"
kein_386_ende:

# The data segment, for the interrupt handlers: they find DS anything, CS their own.
        .globl Datensegment
Datensegment:
        .word 0
