// A reading of the samples in words, for the look and for the warning.
#include "quelle.h"

static void Stueck(void (*aus)(const char *, T_laenge), const char *text)
{
    T_laenge n = 0;
    while (text[n] != 0)
        ++n;
    aus(text, n);
}

const char *Lesart_name(Lesart l)
{
    static const char *const namen[] = {"16 bit big-endian", "16 bit little-endian",
                                        "24 bit big-endian", "24 bit little-endian"};
    return namen[l];
}

void Lesart_beschreiben(const Befund &b, void (*aus)(const char *text, T_laenge n))
{
    Stueck(aus, Lesart_name(b.lesart));
    Stueck(aus, b.kanaele == 1 ? ", mono" : ", stereo");
}

// One line without its line end, after the console has ended: what the source most likely is,
// against what the command line said.
void Warnung_schreiben(const Befund &b, void (*aus)(const char *text, T_laenge n))
{
    Stueck(aus, "warnung: ");
    aus(Datin.Zeichen, Datin.Laenge);
    Stueck(aus, " sieht nach ");
    Lesart_beschreiben(b, aus);
    Stueck(aus, " aus, nicht nach ");
    Stueck(aus, Lesart_name(Bitrate == 16 ? Lesart_16_gross : Lesart_24_gross));
    Stueck(aus, "; mehr zeigt: kelvo ");
    aus(Datin.Zeichen, Datin.Laenge);
}
