// KOPIE.EXE source target [S]: the yardstick for KELVO.EXE, a plain copy
// through one 32 KiB buffer. With S every 16-bit word has its bytes swapped
// in the cheapest loop there is, to show what any swap costs in emulation.
// Status 1 on any failure.
#include <stdint.h>

extern "C" {
uint16_t Psp_segment;
[[noreturn]] void Dos_start();
}

static const uint16_t Groesse = 32768;
static uint8_t Puffer[Groesse];
static char Zeile[128];

static bool Dos(uint16_t &ax, uint16_t bx, uint16_t cx, uint16_t dx)
{
    bool fehler;
    asm volatile("int $0x21\n\tsetc %1" : "+a"(ax), "=qm"(fehler) : "b"(bx), "c"(cx), "d"(dx) : "memory", "cc");
    return !fehler;
}

[[noreturn]] static void Ende(uint8_t status)
{
    asm volatile("int $0x21" : : "a"((uint16_t)(0x4C00 | status)));
    __builtin_unreachable();
}

static uint8_t Psp_byte(uint16_t offset)
{
    uint8_t wert;
    asm volatile("movw %w1, %%gs\n\tmovb %%gs:(%2), %0" : "=q"(wert) : "r"(Psp_segment), "r"((uint32_t)offset));
    return wert;
}

static void Tauschen(uint16_t n)
{
    for (uint16_t k = 0; k + 4 <= n; k += 4) {
        uint32_t w;
        __builtin_memcpy(&w, Puffer + k, 4);
        w = ((w & 0x00FF00FFu) << 8) | ((w >> 8) & 0x00FF00FFu);
        __builtin_memcpy(Puffer + k, &w, 4);
    }
}

void Dos_start()
{
    // PSP offset 80h: length of the command tail, which follows it.
    uint16_t n = Psp_byte(0x80);
    for (uint16_t k = 0; k < n && k < 127; ++k)
        Zeile[k] = (char)Psp_byte(0x81 + k);
    char *namen[3];
    char *p = Zeile;
    for (int k = 0; k < 3; ++k) {
        while (*p == ' ')
            ++p;
        namen[k] = p;
        while (*p > ' ')
            ++p;
        *p++ = 0;
    }
    bool tauschen = namen[2][0] == 'S';
    uint16_t ax = 0x3D00, ein, aus;
    if (!Dos(ax, 0, 0, (uint16_t)(uintptr_t)namen[0]))
        Ende(1);
    ein = ax;
    ax = 0x3C00;
    if (!Dos(ax, 0, 0, (uint16_t)(uintptr_t)namen[1]))
        Ende(1);
    aus = ax;
    for (;;) {
        ax = 0x3F00;
        if (!Dos(ax, ein, Groesse, (uint16_t)(uintptr_t)Puffer))
            Ende(1);
        if (ax == 0)
            break;
        uint16_t gelesen = ax;
        if (tauschen)
            Tauschen(gelesen);
        ax = 0x4000;
        if (!Dos(ax, aus, gelesen, (uint16_t)(uintptr_t)Puffer) || ax != gelesen)
            Ende(1);
    }
    ax = 0x3E00;
    Dos(ax, aus, 0, 0);
    Ende(0);
}
