// Test harness for KELVO.EXE inside DOSBox. Tail:
//   [/Bn] [/Cn] [/Kn] [/Dkhh,n] [/Sx] [/Ln] [/Gm] [/Aa] [/Px,y] NAME tail-for-kelvo
// Clears the screen in attribute a (hex, default 07), writes a short prompt line,
// optionally switches to video mode m (decimal) or moves the cursor to column
// x, row y, runs C:KELVO.EXE with the rest of the tail, and writes
//   NAME.SCR  the text of every screen row, trailing blanks cut
//   NAME.COD  "code how mode attr pressed vectors flag keys": exit code, how it
//             ended (AH of 4Dh), video mode after the run, attribute of the cell
//             where the child began, 1 if a break was raised, 1 if the vectors
//             00h and 1Bh, which DOS does not restore, are as before, bit 7 of
//             0040:0071 (the BIOS break flag) and 1 if the keyboard buffer is
//             empty, both after the run
// With /Bn, n timer ticks after the child creates its first file (AH=3Ch),
// which it does once it has looked at its source, Ctrl-Break is pressed as
// the BIOS does it (flag, key 0000h, INT 1Bh); with /Cn the child's INT 23h is called,
// as DOS calls it on Ctrl-C; with /Kn a Ctrl-C key is put into the BIOS
// keyboard buffer and left there, as DOSBox's DOS leaves it. With /Dkhh,n the break arrives at the start of
// the n-th DOS request with AH = hh (hex): k is B for Ctrl-Break, C for
// Ctrl-C; or k is E for a critical error there (a write fault, through the
// child's INT 24h), Z for a divide error (the child's INT 00h). While the child runs, INT 21h treats a set BIOS break flag as a
// pending break at the start of every request, as FreeDOS does. With /Sx
// TRUENAME gives drive x's names on drive C, as after SUBST x: C:\. With /Ln
// the disk comes short: no file of the child's holds more than n bytes, a
// write that would pass them stores what fits and returns that count, as
// DOS does on a full disk.
#include "dienste.h"

extern "C" {
uint16_t Psp_segment;
volatile uint16_t Ticks_bis_pause, Ticks_nach_anlegen, Pause_gerufen, Pause_alt, Ziel_vektor;
volatile uint16_t Uhr_alt[2];
volatile uint16_t Dos_alt[2], Bruch_nach;
volatile uint8_t Bruch_ah, Bruch_art, Taste_legen, Subst_laufwerk, Platte_knapp;
volatile uint32_t Platte_grenze;
uint32_t Ausfuehren(const char *name, const void *block);
void Uhr_hook();
void Dos_hook();
[[noreturn]] void Dos_start();
}

static char Tail[130];
static uint16_t Tail_laenge;

static void Tail_lesen()
{
    Tail_laenge = Fern_lies16(Psp_segment, 0x80) & 0xFF;
    for (uint16_t k = 0; k < Tail_laenge; ++k)
        Tail[k] = (char)(Fern_lies16(Psp_segment, 0x81 + k) & 0xFF);
    Tail[Tail_laenge] = 0;
}

static uint32_t Zahl32(const char *&p)
{
    uint32_t w = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        w = w * 10 + (uint32_t)(*p - '0');
    return w;
}

static uint16_t Zahl(const char *&p, int basis)
{
    uint16_t w = 0;
    for (;; ++p) {
        char c = *p;
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : 99;
        if (d >= basis)
            return w;
        w = (uint16_t)(w * basis + d);
    }
}

static void Bios_zeichen(char c)
{
    Register r = {(uint16_t)(0x0E00 | (uint8_t)c), 0, 0, 0, 0, 0};   // INT 10h AH=0Eh: teletype
    Int<0x10>(r);
}

static void Cursor(uint8_t x, uint8_t y)
{
    Register r = {0x0200, 0, 0, (uint16_t)(y << 8 | x), 0, 0};
    Int<0x10>(r);
}

static void Cursor_lesen(uint8_t &x, uint8_t &y)
{
    Register r = {0x0300, 0, 0, 0, 0, 0};
    Int<0x10>(r);
    x = (uint8_t)r.dx;
    y = (uint8_t)(r.dx >> 8);
}

static void Datei_schreiben(const char *name, const char *text, uint16_t n)
{
    Register r = {0x3C00, 0, 0, Offset(name), 0, 0};
    if (!Int<0x21>(r))
        return;
    uint16_t h = r.ax;
    r = {0x4000, h, n, Offset(text), 0, 0};
    Int<0x21>(r);
    r = {0x3E00, h, 0, 0, 0, 0};
    Int<0x21>(r);
}

static uint16_t Dezimal(uint16_t w, char *z)
{
    char d[6];
    uint16_t n = 0, k = 0;
    do {
        d[n++] = (char)('0' + w % 10);
        w /= 10;
    } while (w);
    while (n)
        z[k++] = d[--n];
    return k;
}

static char Puffer[80 * 60 * 2 + 200];

static void Bildschirm_sichern(const char *name)
{
    Register r = {0x0F00, 0, 0, 0, 0, 0};
    Int<0x10>(r);
    uint16_t spalten = r.ax >> 8;
    uint16_t zeilen = (Fern_lies16(0x40, 0x84) & 0xFF) + 1;   // 0040:0084 rows less one (EGA/VGA)
    // Mode 7 (monochrome) keeps its text at B000h, the colour text modes at B800h.
    uint16_t seg = (r.ax & 0xFF) == 7 ? 0xB000 : 0xB800;
    uint16_t n = 0;
    for (uint16_t y = 0; y < zeilen; ++y) {
        uint16_t anfang = n;
        for (uint16_t x = 0; x < spalten; ++x)
            Puffer[n++] = (char)(Fern_lies16(seg, (uint16_t)((y * spalten + x) * 2)) & 0xFF);
        while (n > anfang && Puffer[n - 1] == ' ')
            --n;
        Puffer[n++] = '\r';
        Puffer[n++] = '\n';
    }
    Datei_schreiben(name, Puffer, n);
}

// 0000:0070: INT 1Ch vector, 0000:0084: INT 21h vector, each offset then segment.
static void Vektor(uint16_t stelle, uint16_t seg, uint16_t off)
{
    asm volatile("cli");
    Fern_schreib16(0, stelle, off);
    Fern_schreib16(0, (uint16_t)(stelle + 2), seg);
    asm volatile("sti");
}

struct Exec_block {
    uint16_t umgebung;
    uint16_t tail_off, tail_seg;
    uint16_t fcb1_off, fcb1_seg, fcb2_off, fcb2_seg;
};

static char Kind_tail[130];
static char Fcb[40];
static char Name[20];

void Dos_start()
{
    Tail_lesen();
    const char *p = Tail;
    uint16_t pause = 0, modus = 0xFFFF, attr = 0x07, px = 0, py = 0;
    for (;;) {
        while (*p == ' ')
            ++p;
        if (p[0] != '/')
            break;
        char o = p[1];
        p += 2;
        if (o == 'B' || o == 'C') {
            pause = Zahl(p, 10);
            // 0000:006C and 0000:008C: the INT 1Bh and INT 23h vectors.
            Ziel_vektor = o == 'B' ? 0x6C : 0x8C;
        }
        else if (o == 'K') {
            pause = Zahl(p, 10);
            Taste_legen = 1;
        }
        else if (o == 'D') {
            Bruch_art = (uint8_t)*p++;
            Bruch_ah = (uint8_t)Zahl(p, 16);
            ++p;
            Bruch_nach = Zahl(p, 10);
        }
        else if (o == 'S')
            Subst_laufwerk = (uint8_t)*p++;
        else if (o == 'L') {
            Platte_grenze = Zahl32(p);
            Platte_knapp = 1;
        }
        else if (o == 'G')
            modus = Zahl(p, 10);
        else if (o == 'A')
            attr = Zahl(p, 16);
        else if (o == 'P') {
            px = Zahl(p, 10);
            ++p;
            py = Zahl(p, 10);
        }
    }
    uint16_t n = 0;
    while (*p > ' ' && n < 8)
        Name[n++] = *p++;
    const char *rest = p;

    // Mode 3 clears the screen; the scroll then paints it in the wanted attribute.
    Register r = {0x0003, 0, 0, 0, 0, 0};
    Int<0x10>(r);
    r = {0x0600, (uint16_t)(attr << 8), 0, 0x184F, 0, 0};
    Int<0x10>(r);
    Cursor(0, 0);
    for (const char *q = "C:\\>KELVO"; *q; ++q)
        Bios_zeichen(*q);
    Bios_zeichen('\r');
    Bios_zeichen('\n');
    if (modus != 0xFFFF) {
        r = {modus, 0, 0, 0, 0, 0};
        Int<0x10>(r);
    }
    if (px != 0)
        Cursor((uint8_t)(px - 1), (uint8_t)(py - 1));
    uint8_t sx, sy;
    Cursor_lesen(sx, sy);

    uint16_t k = 0;
    for (const char *q = rest; *q; ++q)
        Kind_tail[1 + k++] = *q;
    Kind_tail[0] = (char)k;
    Kind_tail[1 + k] = '\r';
    for (int i = 1; i < 12; ++i)
        Fcb[i] = ' ';
    uint16_t cs = Segment_code(), ds = Segment_daten();
    Exec_block block = {0, Offset(Kind_tail), ds, Offset(Fcb), ds, Offset(Fcb), ds};

    uint16_t uhr_off = Fern_lies16(0, 0x70), uhr_seg = Fern_lies16(0, 0x72);
    Uhr_alt[0] = uhr_off;
    Uhr_alt[1] = uhr_seg;
    Pause_alt = Fern_lies16(0, Ziel_vektor);
    if (pause != 0) {
        Ticks_nach_anlegen = pause;
        Vektor(0x70, cs, Offset((const void *)Uhr_hook));
    }
    Dos_alt[0] = Fern_lies16(0, 0x84);
    Dos_alt[1] = Fern_lies16(0, 0x86);
    Vektor(0x84, cs, Offset((const void *)Dos_hook));
    // 0000:0000 and 0000:006C: vectors 00h (divide error) and 1Bh (Ctrl-Break).
    uint16_t v00[2] = {Fern_lies16(0, 0), Fern_lies16(0, 2)}, v1b[2] = {Fern_lies16(0, 0x6C), Fern_lies16(0, 0x6E)};
    uint32_t status = Ausfuehren("KELVO.EXE", &block);
    Vektor(0x84, Dos_alt[1], Dos_alt[0]);
    bool flagge = Fern_lies(0x40, 0x71) & 0x80;
    // 0040:001A and 0040:001C: head and tail of the keyboard buffer.
    bool tasten_leer = Fern_lies16(0x40, 0x1A) == Fern_lies16(0x40, 0x1C);
    // The child lies above the harness's 64 KiB data segment, the end of
    // its memory, and below video memory; a vector left pointing there
    // would survive into every later case.
    uint16_t frei = (uint16_t)(ds + 0x1000);
    bool vektoren = v00[0] == Fern_lies16(0, 0) && v00[1] == Fern_lies16(0, 2) &&
                    v1b[0] == Fern_lies16(0, 0x6C) && v1b[1] == Fern_lies16(0, 0x6E) &&
                    (v00[1] < frei || v00[1] >= 0xA000) && (v1b[1] < frei || v1b[1] >= 0xA000);
    Ticks_bis_pause = Ticks_nach_anlegen = 0;
    if (pause != 0)
        Vektor(0x70, uhr_seg, uhr_off);

    r = {0x0F00, 0, 0, 0, 0, 0};
    Int<0x10>(r);
    uint16_t mode = r.ax & 0xFF;
    uint16_t spalten = r.ax >> 8;
    uint16_t zelle = (uint16_t)((sy * spalten + sx) * 2 + 1);
    uint16_t attr_nach = Fern_lies16(mode == 7 ? 0xB000 : 0xB800, zelle) & 0xFF;

    char name[16];
    char text[40];
    uint16_t m = 0;
    for (; Name[m]; ++m)
        name[m] = Name[m];
    name[m] = '.';
    name[m + 1] = 'S', name[m + 2] = 'C', name[m + 3] = 'R', name[m + 4] = 0;
    Bildschirm_sichern(name);
    uint16_t t = 0;
    if (status & 0x10000)
        text[t++] = 'E';
    t += Dezimal(status & 0xFF, text + t);
    text[t++] = ' ';
    t += Dezimal((status >> 8) & 0xFF, text + t);
    text[t++] = ' ';
    t += Dezimal(mode, text + t);
    text[t++] = ' ';
    t += Dezimal(attr_nach, text + t);
    text[t++] = ' ';
    t += Dezimal(Pause_gerufen, text + t);
    text[t++] = ' ';
    text[t++] = vektoren ? '1' : '0';
    text[t++] = ' ';
    text[t++] = flagge ? '1' : '0';
    text[t++] = ' ';
    text[t++] = tasten_leer ? '1' : '0';
    text[t++] = '\r';
    text[t++] = '\n';
    name[m + 1] = 'C', name[m + 2] = 'O', name[m + 3] = 'D';
    Datei_schreiben(name, text, t);
    asm volatile("int $0x21" : : "a"((uint16_t)0x4C00));
    __builtin_unreachable();
}
