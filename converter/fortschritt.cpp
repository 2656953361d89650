// The progress field of the conversion loops: the percentage while the run
// goes, the byte count at its end.
#include "kelvo.h"

static const T_laenge Feldbreite = 6;

// The count at the latest checkpoint whose text is not on the screen yet.
// Formatting 131072 texts for a large file would cost more than the copying,
// so a text is only made when the console is about to show the screen.
static T_bytes Stand;
static bool Stand_offen;

static T_laenge Festkomma(long double p, char *text)
{
    T_gross ganz = (T_gross)p;
    long double rest = p - ganz;
    int zehntel = (int)(rest * 10);
    rest = rest * 10 - zehntel;
    int hundertstel = (int)(rest * 10);
    rest = rest * 10 - hundertstel;
    // Digits are cut, then the remainder rounds the last one, carrying leftwards.
    if (rest >= 0.5L && ++hundertstel == 10) {
        hundertstel = 0;
        if (++zehntel == 10) {
            zehntel = 0;
            ++ganz;
        }
    }
    T_laenge n = Dezimal(ganz, text);
    text[n++] = '.';
    text[n++] = (char)('0' + zehntel);
    text[n++] = (char)('0' + hundertstel);
    return n;
}

static const char Byte_wort[] = " byte";

T_laenge Prozent_text(T_bytes stand, T_bytes ziel, char *text)
{
    // A source of no size at the start (a pipe) has no percentage: the bytes
    // so far stand there in the form of the final count, which replaces them.
    if (ziel == 0) {
        T_laenge n = Dezimal(stand, text);
        for (const char *p = Byte_wort; *p != 0; ++p)
            text[n++] = *p;
        return n;
    }
    char zahl[32];
    T_laenge n = Festkomma((long double)stand / (long double)ziel * 100, zahl);
    T_laenge laenge = 0;
    for (T_laenge luecke = n; luecke < Feldbreite; ++luecke)
        text[laenge++] = ' ';
    for (T_laenge k = 0; k < n; ++k)
        text[laenge++] = zahl[k];
    text[laenge++] = ' ';
    text[laenge++] = '%';
    return laenge;
}

// Written only with nothing pending: a stop taken meanwhile finds it still
// noted, and the way out writes it whole before the stop's mark.
void Fortschritt_nachtragen()
{
    if (!Stand_offen)
        return;
    char text[40];
    T_laenge n = Prozent_text(Stand, Ziel, text);
    Kon_gehe(Tmp_x, Tmp_y);
    Kon_schreib(text, n);
    Stand_offen = Anlass_da != 0;
    Pruefen();
}

void Fortschritt()
{
    Stand = I;
    Stand_offen = true;
    if (Kon_stand_gemerkt())
        Fortschritt_nachtragen();
    else
        Pruefen();
}

// The count takes the field's place: a text noted before it is never written.
void Endzahl()
{
    Stand_offen = false;
    Kon_gehe(Tmp_x, Tmp_y);
    Pruefen();
    Schreib_zahl(I);
    Schreib_zeile(Byte_wort);
}
