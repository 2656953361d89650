// The arguments: pieces of the command tail in the PSP. Nothing quotes; every
// character up to 32 (blank, tab, control) separates.
#include "dos.h"
#include "plattform.h"

static const uint16_t Schwanz = 0x80;   // PSP offset 80h: tail length, then the tail and a CR

static char Zeile[128];                 // the tail, each piece ended by a zero byte
static const char *Anfang[64];
static T_laenge Laenge[64];
static T_z Anzahl;

static bool Trenner(char z)
{
    return (uint8_t)z <= 32;
}

void Befehlszeile_lesen()
{
    uint16_t n = Fern_lies(Psp_segment, Schwanz);
    if (n > 127)
        n = 127;
    for (uint16_t k = 0; k < n; ++k)
        Zeile[k] = (char)Fern_lies(Psp_segment, Schwanz + 1 + k);
    uint16_t k = 0;
    for (;;) {
        while (k < n && Trenner(Zeile[k]))
            ++k;
        if (k >= n)
            break;
        uint16_t anfang = k;
        while (k < n && !Trenner(Zeile[k]))
            ++k;
        Zeile[k++] = 0;
        Anfang[Anzahl] = Zeile + anfang;
        Laenge[Anzahl] = (T_laenge)(k - 1 - anfang);
        ++Anzahl;
    }
}

T_z Arg_anzahl()
{
    return Anzahl;
}

Text Arg(T_z n)
{
    Text t = {Anfang[n - 1], Laenge[n - 1]};
    return t;
}
