# The judge's sums over a block's pairs of samples (Paare_summen), the same
# as gemeinsam/paare.cpp's, in fewer instructions than GCC's 16-bit code
# finds: every instruction costs alike in an emulator. Each sample x is
# multiplied with itself and the samples 1, 2 and 4 places before it, the
# four before it in four registers that take turns, so no value is moved
# but the new sample; the sample four back dies in its product.
        .code16
        .text

# Akku+ the fields of a Paarsummen.
        .set S_G, 0
        .set S_U, 4
        .set Q_G, 8
        .set Q_U, 12
        .set INNEN, 16
        .set AUSSEN, 20
        .set ZWEI_G, 24
        .set ZWEI_U, 28
        .set VIER_G, 32
        .set VIER_U, 36

# A sample into EAX, shifted by CL: the 16 bits at off (hoch) and off+1
# (tief), or the little-endian word at off.
        .macro GROSS off
        movb \off(%esi), %ah
        movb \off+1(%esi), %al
        cwtl
        sarl %cl, %eax
        .endm

        .macro KLEIN off
        movswl \off(%esi), %eax
        sarl %cl, %eax
        .endm

# One sample: h1, h2 and h4 hold the samples 1, 2 and 4 places before it;
# h4 takes the sample itself, and the next one finds h4, h1, h2, h3.
        .macro PROBE lade, off, s, q, eins, zwei, vier, h1, h2, h4
        \lade \off
        addl %eax, Akku+\s
        imull %eax, \h4
        addl \h4, Akku+\vier
        movl %eax, \h4
        imull %eax, %eax
        addl %eax, Akku+\q
        movl \h1, %eax
        imull \h4, %eax
        addl %eax, Akku+\eins
        movl \h2, %eax
        imull \h4, %eax
        addl %eax, Akku+\zwei
        .endm

# Two frames: g, u, g, u; the registers are where they were after four samples.
        .macro ZWEI_PAARE lade, b, off
        PROBE \lade, \off, S_G, Q_G, AUSSEN, ZWEI_G, VIER_G, %ebx, %edx, %ebp
        PROBE \lade, \off+\b, S_U, Q_U, INNEN, ZWEI_U, VIER_U, %ebp, %ebx, %edi
        PROBE \lade, \off+2*\b, S_G, Q_G, AUSSEN, ZWEI_G, VIER_G, %edi, %ebp, %edx
        PROBE \lade, \off+3*\b, S_U, Q_U, INNEN, ZWEI_U, VIER_U, %edx, %edi, %ebx
        .endm

# Four frames a round. An odd first frame goes alone, the registers put
# back where a round finds them; two frames more than whole rounds enter
# the round at its second half, ESI set back by two frames. The registers
# all start at 0, so any of them may stand for the samples before the first.
        .macro SCHLEIFE name, lade, b, hoch
\name:
        testb $1, Rest
        jz 5f
        PROBE \lade, \hoch, S_G, Q_G, AUSSEN, ZWEI_G, VIER_G, %ebx, %edx, %ebp
        PROBE \lade, \hoch+\b, S_U, Q_U, INNEN, ZWEI_U, VIER_U, %ebp, %ebx, %edi
        xchgl %edi, %ebx
        xchgl %ebp, %edx
        addl $2*\b, %esi
5:      cmpl Ende, %esi
        je Fertig
        testb $2, Rest
        jz 1f
        subl $4*\b, %esi
        jmp 2f
1:      ZWEI_PAARE \lade, \b, \hoch
2:      ZWEI_PAARE \lade, \b, \hoch+4*\b
        addl $8*\b, %esi
        cmpl Ende, %esi
        jne 1b
        jmp Fertig
        .endm

# void Paare_summen(const T_byte *b, T_laenge paare, T_byte lesart,
#                   T_byte schieben, Paarsummen &s)
        .globl _Z12Paare_summenPKhthhR10Paarsummen
_Z12Paare_summenPKhthhR10Paarsummen:
        pushl %ebp
        pushl %ebx
        pushl %esi
        pushl %edi
        xorl %eax, %eax
        .irp feld, S_G, S_U, Q_G, Q_U, INNEN, AUSSEN, ZWEI_G, ZWEI_U, VIER_G, VIER_U
        movl %eax, Akku+\feld
        .endr
        movzwl 24(%esp), %ecx          # frames
        movb %cl, Rest
        movzbl 28(%esp), %ebx          # the reading
        movzbl Breiten(%ebx), %edx     # bytes of a sample
        imull %ecx, %edx
        movl 20(%esp), %esi
        leal (%esi,%edx,2), %eax
        movl %eax, Ende
        movl Sprung(,%ebx,4), %eax
        movl %eax, Ziel
        movb 32(%esp), %cl             # the shift
        xorl %ebx, %ebx
        xorl %edx, %edx
        xorl %edi, %edi
        xorl %ebp, %ebp
        jmp *Ziel

        SCHLEIFE Gross16, GROSS, 2, 0
        SCHLEIFE Klein16, KLEIN, 2, 0
        SCHLEIFE Gross24, GROSS, 3, 0
        SCHLEIFE Klein24, KLEIN, 3, 1

Fertig:
        movl 36(%esp), %edi
        .irp feld, S_G, S_U, Q_G, Q_U, INNEN, AUSSEN, ZWEI_G, ZWEI_U, VIER_G, VIER_U
        movl Akku+\feld, %eax
        movl %eax, \feld(%edi)
        .endr
        popl %edi
        popl %esi
        popl %ebx
        popl %ebp
        retl

        .section .rodata
Breiten:
        .byte 2, 2, 3, 3
        .balign 4
Sprung:
        .long Gross16, Klein16, Gross24, Klein24

        .bss
        .balign 4
Akku:
        .space 40
Ende:
        .space 4
Ziel:
        .space 4
Rest:
        .space 1
