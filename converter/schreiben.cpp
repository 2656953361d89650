// The console's lines as the converter writes them.
#include "kelvo.h"

void Schreib(const char *text)
{
    Kon_schreib(text, Textlaenge(text));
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
