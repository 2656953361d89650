// The console's lines as the converter writes them, and the decimal digits
// of a number that they and the failure report show.
#include "kelvo.h"

T_laenge Dezimal(T_gross zahl, char *ziel)
{
    char ziffern[24];
    T_laenge n = 0;
    bool negativ = zahl < 0;
    // Digits are taken from the negative side, which also holds the smallest value.
    T_gross rest = negativ ? zahl : -zahl;
    do {
        ziffern[n++] = (char)('0' - rest % 10);
        rest /= 10;
    } while (rest != 0);
    T_laenge laenge = 0;
    if (negativ)
        ziel[laenge++] = '-';
    while (n > 0)
        ziel[laenge++] = ziffern[--n];
    return laenge;
}

void Schreib(const char *text)
{
    T_laenge n = 0;
    while (text[n] != 0)
        ++n;
    Kon_schreib(text, n);
    Pruefen();
}

void Schreib_zeile(const char *text)
{
    Schreib(text);
    Kon_zeilenende();
    Pruefen();
}

void Schreib_zahl(T_gross zahl)
{
    char text[24];
    Kon_schreib(text, Dezimal(zahl, text));
    Pruefen();
}
