// A reading of the samples in words, for the look and for the warning.
#include "quelle.h"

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

const char Kein_befehl[] = "dieser name passt in keine befehlszeile: bitte die datei umbenennen";

// Such a name is shown, not for copying: its control characters would move
// the cursor or split the line.
bool Name_nennen(Text name, void (*aus)(const char *text, T_laenge n))
{
    if (Name_als_wort(name, aus))
        return true;
    for (T_laenge k = 0; k < name.Laenge; ++k) {
        unsigned char z = (unsigned char)name.Zeichen[k];
        aus(z >= 0x20 && z < 0x7F ? name.Zeichen + k : "?", 1);
    }
    return false;
}

// One line without its line end, after the console has ended: what the source most likely is,
// against what the command line said; its channels where they are what differs.
void Warnung_worte(const Befund &b, void (*aus)(const char *text, T_laenge n))
{
    Stueck(aus, "warnung: ");
    bool wort = Name_nennen(Datin, aus);
    Stueck(aus, " sieht nach ");
    Lesart_beschreiben(b, aus);
    Stueck(aus, " aus, nicht nach ");
    Stueck(aus, Lesart_name(Bitrate == 16 ? Lesart_16_gross : Lesart_24_gross));
    if (b.kanaele != Kanaele)
        Stueck(aus, Kanaele == 1 ? ", mono" : ", stereo");
    if (wort) {
        Stueck(aus, "; mehr zeigt: kelvo ");
        Name_nennen(Datin, aus);
        return;
    }
    Stueck(aus, "; ");
    Stueck(aus, Kein_befehl);
}
