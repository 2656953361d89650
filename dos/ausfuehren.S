# Starting a child program, for the test harness and the bench's clock: C++
# cannot express a call that DOS returns from with only CS:IP intact.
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
        # DOS 2 keeps nothing but CS:IP over an EXEC; take the rest back
        # from the code segment.
        mov %cs:Datensegment, %bx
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

# In the code segment, the one that CS still reaches after the EXEC.
gesichert_sp:
        .word 0
