// An argument compared with a word.
#include "kelvo.h"

bool Gleich(const Text &t, const char *wort)
{
    T_laenge n = 0;
    for (; wort[n] != 0; ++n)
        if (n >= t.Laenge || t.Zeichen[n] != wort[n])
            return false;
    return n == t.Laenge;
}
