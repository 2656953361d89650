// UHR.EXE PROGRAM tail: runs PROGRAM through DOS EXEC and writes to standard
// output the emulated time it took, in periods of the 1193182 Hz timer
// clock, and the child's status: "counts status". Read inside the machine
// from the BIOS tick count and the timer itself, so the host's load does
// not enter the figure.
#include "dienste.h"

extern "C" {
uint16_t Psp_segment;
uint32_t Ausfuehren(const char *name, const void *block);
[[noreturn]] void Dos_start();
}

static inline void Aus(uint16_t port, uint8_t wert)
{
    asm volatile("outb %b0, %w1" : : "a"(wert), "Nd"(port));
}

static inline uint8_t Ein(uint16_t port)
{
    uint8_t wert;
    asm volatile("inb %w1, %b0" : "=a"(wert) : "Nd"(port));
    return wert;
}

// Channel 0 as the BIOS runs it, divisor 65536, but in mode 2, whose count
// falls evenly through a whole tick (mode 3 runs through it twice).
static void Zaehler(uint8_t modus)
{
    Aus(0x43, (uint8_t)(0x30 | modus << 1));   // channel 0, low then high byte
    Aus(0x40, 0);
    Aus(0x40, 0);
}

// Timer periods since midnight: the BIOS ticks at 0040:006C times 65536 plus
// how far the count has fallen. A tick whose interrupt is still waiting at
// the interrupt controller (IRR bit 0) has already wrapped the count.
static uint64_t Jetzt()
{
    asm volatile("cli");
    Aus(0x43, 0x00);                     // latch channel 0
    uint16_t zaehler = Ein(0x40);
    zaehler = (uint16_t)(zaehler | Ein(0x40) << 8);
    Aus(0x20, 0x0A);                     // next read of port 20h: the IRR
    bool wartet = Ein(0x20) & 1;
    uint32_t ticks = (uint32_t)Fern_lies16(0x40, 0x6E) << 16 | Fern_lies16(0x40, 0x6C);
    asm volatile("sti");
    uint16_t gefallen = (uint16_t)(0 - zaehler);
    if (wartet && gefallen < 0x8000)
        ++ticks;
    return (uint64_t)ticks << 16 | gefallen;
}

static char Tail[130];
static char Name[80];
static char Fcb[40];

struct Exec_block {
    uint16_t umgebung;
    uint16_t tail_off, tail_seg;
    uint16_t fcb1_off, fcb1_seg, fcb2_off, fcb2_seg;
};

static uint16_t Dezimal(uint32_t w, char *z)
{
    char d[24];
    uint16_t n = 0, k = 0;
    do {
        d[n++] = (char)('0' + (uint8_t)(w % 10));
        w /= 10;
    } while (w);
    while (n)
        z[k++] = d[--n];
    return k;
}

void Dos_start()
{
    uint16_t n = Fern_lies(Psp_segment, 0x80);
    uint16_t k = 0;
    while (k < n && Fern_lies(Psp_segment, 0x81 + k) == ' ')
        ++k;
    uint16_t m = 0;
    while (k < n && Fern_lies(Psp_segment, 0x81 + k) > ' ')
        Name[m++] = (char)Fern_lies(Psp_segment, 0x81 + k++);
    uint16_t t = 0;
    while (k < n)
        Tail[1 + t++] = (char)Fern_lies(Psp_segment, 0x81 + k++);
    Tail[0] = (char)t;
    Tail[1 + t] = '\r';
    for (int i = 1; i < 12; ++i)
        Fcb[i] = ' ';
    uint16_t ds = Segment_daten();
    Exec_block block = {0, Offset(Tail), ds, Offset(Fcb), ds, Offset(Fcb), ds};

    Zaehler(2);
    uint64_t anfang = Jetzt();
    uint32_t status = Ausfuehren(Name, &block);
    uint64_t ende = Jetzt();
    Zaehler(3);
    // 1800B0h ticks a day: a run across midnight starts the count again.
    if (ende < anfang)
        ende += (uint64_t)0x1800B0 << 16;

    char text[48];
    // An hour of periods still fits 32 bits, and 64-bit division needs a library.
    uint16_t l = Dezimal((uint32_t)(ende - anfang), text);
    text[l++] = ' ';
    if (status & 0x10000)
        text[l++] = 'E';
    l = (uint16_t)(l + Dezimal(status & 0xFF, text + l));
    text[l++] = '\r';
    text[l++] = '\n';
    Register r = {0x4000, 1, l, Offset(text), 0, 0};
    Int<0x21>(r);
    asm volatile("int $0x21" : : "a"((uint16_t)0x4C00));
    __builtin_unreachable();
}
