// The x87 that the progress percentage and the header's byte rate are computed on.
#include "dos.h"

// The variable 87 in the environment, as the user set it; 0 when it is missing.
// The environment is a row of "NAME=value" texts ending in an empty one.
static uint16_t Wert_87()
{
    uint16_t umgebung = Fern_lies16(Psp_segment, 0x2C);   // PSP offset 2Ch: environment segment
    uint16_t k = 0;
    while (Fern_lies(umgebung, k) != 0) {
        if (Fern_lies(umgebung, k) == '8' && Fern_lies(umgebung, k + 1) == '7' &&
            Fern_lies(umgebung, k + 2) == '=')
            return 0x100 | Fern_lies(umgebung, k + 3);
        while (Fern_lies(umgebung, k) != 0)
            ++k;
        ++k;
    }
    return 0;
}

static bool Probe()
{
    volatile uint16_t steuerwort = 0;
    // FNINIT does not wait for a coprocessor that may be missing; one that is
    // there then holds the control word 037Fh, of which the mask 0F3Fh keeps 033Fh.
    asm volatile("fninit\n\tfnstcw %0" : "=m"(steuerwort));
    // An 8087 stores the word some cycles later, behind the processor's back.
    for (volatile int warten = 0; warten < 8; ++warten) {
    }
    return (steuerwort & 0x0F3F) == 0x033F;
}

bool Koprozessor_da()
{
    uint16_t wert = Wert_87();
    if (wert != 0)
        return (wert & 0xFF) == 'Y' || (wert & 0xFF) == 'y';
    return Probe();
}

void Koprozessor_einstellen()
{
    // 037Fh: every exception masked (a division by zero gives Inf), precision
    // control 11b for the 64-bit significand, rounding control 00b to nearest.
    static const uint16_t steuerwort = 0x037F;
    asm volatile("fldcw %0" : : "m"(steuerwort));
}
