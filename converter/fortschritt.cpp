// The progress field of the conversion loops: the percentage while the run
// goes, the byte count at its end.
#include "kelvo.h"

static const T_laenge Feldbreite = 6;

// The count at the latest checkpoint whose text is not on the screen yet.
// Formatting 131072 texts for a large file would cost more than the copying,
// so a text is only made when the console is about to show the screen.
static T_bytes Stand;
static bool Stand_offen;

static T_laenge Ziffern(T_gross ganz, int zehntel, int hundertstel, char *text)
{
    T_laenge n = Dezimal(ganz, text);
    text[n++] = '.';
    text[n++] = (char)('0' + zehntel);
    text[n++] = (char)('0' + hundertstel);
    return n;
}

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
    return Ziffern(ganz, zehntel, hundertstel, text);
}

// The number right-aligned in the field, then the sign.
static T_laenge Feld(const char *zahl, T_laenge n, char *text)
{
    T_laenge laenge = 0;
    for (T_laenge luecke = n; luecke < Feldbreite; ++luecke)
        text[laenge++] = ' ';
    for (T_laenge k = 0; k < n; ++k)
        text[laenge++] = zahl[k];
    text[laenge++] = ' ';
    text[laenge++] = '%';
    return laenge;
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
    return Feld(zahl, n, text);
}

// From one checkpoint to the next the hundredths of a percent, the count
// times 10000 over the size, and their remainder grow in 32-bit steps. Up
// to 100 % the long double's errors stay below 2^-47 of the last place, far
// inside the distance of any remainder from a half but an exact half's: the
// same digits, but for those the long double gives itself.
static T_bytes Gezaehlt, Gezaehlt_ziel;
static uint32_t Hundertstel, Rest;
static const T_bytes Groesster_schritt = 214748;     // times 10000 within 31 bits
static const T_bytes Groesstes_ziel = 2147483647;

static void Zuzaehlen(T_bytes schritt, uint32_t ziel)
{
    uint32_t zuwachs = (uint32_t)schritt * 10000, rest = Rest + zuwachs % ziel;
    bool voll = rest >= ziel;
    Hundertstel += zuwachs / ziel + voll;
    Rest = voll ? rest - ziel : rest;
    Gezaehlt += schritt;
}

static void Weiterzaehlen(T_bytes stand, T_bytes ziel)
{
    if (ziel != Gezaehlt_ziel || stand < Gezaehlt) {
        Gezaehlt_ziel = ziel;
        Gezaehlt = 0;
        Hundertstel = Rest = 0;
    }
    while (stand - Gezaehlt > Groesster_schritt)
        Zuzaehlen(Groesster_schritt, (uint32_t)ziel);
    Zuzaehlen(stand - Gezaehlt, (uint32_t)ziel);
}

// Up to 100.00 % the number fills the field's six places.
T_laenge Prozent_folgend(T_bytes stand, T_bytes ziel, char *text)
{
    if (ziel <= 0 || ziel > Groesstes_ziel || stand < 0 || stand > ziel)
        return Prozent_text(stand, ziel, text);
    Weiterzaehlen(stand, ziel);
    if (2 * Rest == (uint32_t)ziel)
        return Prozent_text(stand, ziel, text);
    uint32_t h = Hundertstel + (2 * Rest > (uint32_t)ziel ? 1 : 0);
    uint32_t ganz = h / 100, teil = h % 100;
    text[0] = ganz >= 100 ? '1' : ' ';
    text[1] = ganz >= 10 ? (char)('0' + ganz / 10 % 10) : ' ';
    text[2] = (char)('0' + ganz % 10);
    text[3] = '.';
    text[4] = (char)('0' + teil / 10);
    text[5] = (char)('0' + teil % 10);
    text[6] = ' ';
    text[7] = '%';
    return 8;
}

// Written only with nothing pending: a stop taken meanwhile finds it still
// noted, and the way out writes it whole before the stop's mark.
void Fortschritt_nachtragen()
{
    if (!Stand_offen)
        return;
    char text[40];
    T_laenge n = Prozent_folgend(Stand, Ziel, text);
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
