// A name as one word of a shell, for the command lines a user copies from the
// look and the warning. Linux and Windows differ in their shell's rules only,
// which each layer gives as a Schale.
#include "plattform.h"
#include "gemeinsam.h"

// C0, DEL, and C1 as UTF-8 writes it: a terminal acts on them instead of
// showing them, so no line copied from it can hold them.
static bool Steuerzeichen(const unsigned char *z, T_laenge rest)
{
    return z[0] < 0x20 || z[0] == 0x7F || (z[0] == 0xC2 && rest > 1 && z[1] >= 0x80 && z[1] <= 0x9F);
}

// Whether the bytes at z begin with one of the sequences of liste.
static bool Beginnt_mit(const char *z, T_laenge rest, const char *const *liste)
{
    for (; *liste != nullptr; ++liste) {
        T_laenge n = 0;
        while ((*liste)[n] != 0 && n < rest && z[n] == (*liste)[n])
            ++n;
        if ((*liste)[n] == 0)
            return true;
    }
    return false;
}

static bool Bar(const Schale &s, char z)
{
    if ((z >= 'a' && z <= 'z') || (z >= 'A' && z <= 'Z') || (z >= '0' && z <= '9'))
        return true;
    for (const char *p = s.bar; *p != 0; ++p)
        if (*p == z)
            return true;
    return false;
}

// Whether the shell has a word for the name at all, and whether it may stand bare.
static bool Fassbar(Text name, const Schale &s, bool &bar)
{
    const char *z = name.Zeichen;
    bar = name.Laenge > 0;
    for (T_laenge k = 0; k < name.Laenge; ++k) {
        T_laenge rest = name.Laenge - k;
        if (Steuerzeichen((const unsigned char *)z + k, rest) || Beginnt_mit(z + k, rest, s.nie))
            return false;
        bar = bar && Bar(s, z[k]);
    }
    return true;
}

bool Wort_schreiben(Text name, const Schale &s, void (*aus)(const char *text, T_laenge n))
{
    bool bar;
    if (!Fassbar(name, s, bar))
        return false;
    if (name.Laenge > 0 && name.Zeichen[0] == '-')
        Stueck(aus, s.strich);
    if (bar) {
        aus(name.Zeichen, name.Laenge);
        return true;
    }
    aus(&s.zeichen, 1);
    T_laenge von = 0;
    for (T_laenge k = 0; k < name.Laenge; ++k) {
        if (name.Zeichen[k] != s.zeichen)
            continue;
        aus(name.Zeichen + von, k - von);
        Stueck(aus, s.statt);
        von = k + 1;
    }
    aus(name.Zeichen + von, name.Laenge - von);
    aus(&s.zeichen, 1);
    return true;
}
