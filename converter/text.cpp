// The program's texts: their lengths, and an argument compared with a word.
#include "kelvo.h"

T_laenge Textlaenge(const char *text)
{
    T_laenge n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

void Stueck(void (*aus)(const char *text, T_laenge n), const char *text)
{
    aus(text, Textlaenge(text));
}

bool Gleich(const Text &t, const char *wort)
{
    T_laenge n = 0;
    for (; wort[n] != 0; ++n)
        if (n >= t.Laenge || t.Zeichen[n] != wort[n])
            return false;
    return n == t.Laenge;
}
