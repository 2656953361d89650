// PAARE.EXE: KELVO.EXE's sums of pairs (dos/paare.S) over PROBE.BIN, at
// every reading, shift, an even and an odd start and a table of frame
// counts that takes each way into the loop's round; the sums, 40 bytes a
// case, go to SUMMEN.BIN for paare_test.py to hold against its own.
#include "kelvo.h"
#include "dienste.h"

extern "C" {
uint16_t Psp_segment;
[[noreturn]] void Dos_start();
}

static T_byte Probe[2048];
static Paarsummen Summen[4 * 5 * 2 * 14];
static const T_laenge Paare[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 84, 126};

[[noreturn]] static void Ende(uint8_t status)
{
    asm volatile("int $0x21" : : "a"((uint16_t)(0x4C00 | status)));
    __builtin_unreachable();
}

void Dos_start()
{
    static const char ein[] = "PROBE.BIN", aus[] = "SUMMEN.BIN";
    Register r = {0x3D00, 0, 0, Offset(ein), 0, 0};
    if (!Int<0x21>(r))
        Ende(1);
    Register l = {0x3F00, r.ax, sizeof Probe, Offset(Probe), 0, 0};
    if (!Int<0x21>(l) || l.ax != sizeof Probe)
        Ende(2);
    T_laenge k = 0;
    for (T_byte lesart = 0; lesart < 4; ++lesart)
        for (T_byte schieben = 0; schieben < 5; ++schieben)
            for (T_laenge ab = 0; ab < 2; ++ab)
                for (T_laenge paare : Paare)
                    Paare_summen(Probe + ab, paare, lesart, schieben, Summen[k++]);
    Register c = {0x3C00, 0, 0, Offset(aus), 0, 0};
    if (!Int<0x21>(c))
        Ende(3);
    Register w = {0x4000, c.ax, sizeof Summen, Offset(Summen), 0, 0};
    if (!Int<0x21>(w) || w.ax != sizeof Summen)
        Ende(4);
    Ende(0);
}
