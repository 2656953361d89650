// Numbers on the command line of the Linux and Windows builds.
#include "kelvo.h"

static bool Ziffer(char c)
{
    return c >= '0' && c <= '9';
}

static bool Leer(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

static T_zahl Misslungen(T_laenge stelle)
{
    Z = (T_z)(stelle + 1);
    return 0;
}

// Overflow is not detected unless genau: the value is built modulo 2^64 and
// the caller keeps the bits its variable holds, so "4294967312" passes as a
// width of 16. Genau, a value the type cannot hold fails at its digit.
static T_zahl Wandeln(Text t, bool genau)
{
    const char *s = t.Zeichen;
    T_laenge n = t.Laenge, k = 0;
    while (k < n && Leer(s[k]))
        ++k;
    bool negativ = false;
    if (k < n && (s[k] == '+' || s[k] == '-'))
        negativ = s[k++] == '-';
    if (k >= n)
        return Misslungen(n);
    if (!Ziffer(s[k]))
        return Misslungen(k);
    T_zahl wert = 0;
    for (; k < n && Ziffer(s[k]); ++k) {
        T_zahl ziffer = (T_zahl)(s[k] - '0');
        // The type is unsigned: a value below 0 leaves it as one past 2^64 - 1 does.
        if (genau && (wert > (~(T_zahl)0 - ziffer) / 10 || (negativ && ziffer != 0)))
            return Misslungen(k);
        wert = wert * 10 + ziffer;
    }
    // A line feed right behind the digits counts as the end of the line.
    if (k < n && s[k] == '\n')
        ++k;
    if (k < n)
        return Misslungen(k);
    Z = 0;
    return negativ ? 0 - wert : wert;
}

T_zahl Zahl_wandeln(Text t)
{
    return Wandeln(t, false);
}

T_zahl Zahl_genau(Text t)
{
    return Wandeln(t, true);
}
