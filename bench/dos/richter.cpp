// RICHTER.EXE FILE N: judges the first 24192 bytes of FILE N times over, as
// the look and the conversion judge them, and ends with the verdict as its
// status: grund * 32 + sicherheit * 8 + lesart * 2 + kanaele - 1. Timed by
// UHR.EXE at N and at 0, the difference is what N judgements cost.
#include "befund.h"
#include "dienste.h"

extern "C" {
uint16_t Psp_segment;
[[noreturn]] void Dos_start();
}

static T_byte Probe[Bloecke * Blocklaenge];
static char Name[80];

[[noreturn]] static void Ende(uint8_t status)
{
    asm volatile("int $0x21" : : "a"((uint16_t)(0x4C00 | status)));
    __builtin_unreachable();
}

static T_laenge Lesen()
{
    Register r = {0x3D00, 0, 0, Offset(Name), 0, 0};
    if (!Int<0x21>(r))
        Ende(255);
    uint16_t handle = r.ax;
    T_laenge n = 0;
    while (n < sizeof Probe) {
        Register l = {0x3F00, handle, (uint16_t)(sizeof Probe - n), Offset(Probe + n), 0, 0};
        if (!Int<0x21>(l))
            Ende(254);
        if (l.ax == 0)
            break;
        n = (T_laenge)(n + l.ax);
    }
    Register c = {0x3E00, handle, 0, 0, 0, 0};
    Int<0x21>(c);
    return n;
}

void Dos_start()
{
    uint16_t n = Fern_lies(Psp_segment, 0x80), k = 0, m = 0;
    while (k < n && Fern_lies(Psp_segment, 0x81 + k) == ' ')
        ++k;
    while (k < n && Fern_lies(Psp_segment, 0x81 + k) > ' ' && m + 1u < sizeof Name)
        Name[m++] = (char)Fern_lies(Psp_segment, 0x81 + k++);
    uint16_t mal = 0;
    for (; k < n; ++k) {
        char z = (char)Fern_lies(Psp_segment, 0x81 + k);
        if (z >= '0' && z <= '9')
            mal = (uint16_t)(mal * 10 + (z - '0'));
    }
    T_laenge laenge = Lesen();
    Befund b = {Zu_wenig, Unsicher, Lesart_16_gross, 1};
    for (uint16_t i = 0; i < mal; ++i)
        b = Befund_bilden(Probe, laenge);
    Ende((uint8_t)(b.grund * 32 + b.sicherheit * 8 + b.lesart * 2 + b.kanaele - 1));
}
