// Number conversion: an optional sign, then decimal digits or "$" and
// hexadecimal ones, in the signed 32-bit range. Z is 0 on success, else a
// position from 1: the first wrong character, the digit that leaves the
// range, or the length plus 1 when the text ends too early.
#include "kelvo.h"

static T_zahl Misslungen(T_laenge stelle)
{
    Z = (T_z)(stelle + 1);
    return 0;
}

static int Ziffernwert(char z, bool hex)
{
    if (z >= '0' && z <= '9')
        return z - '0';
    if (hex && z >= 'A' && z <= 'F')
        return z - 'A' + 10;
    if (hex && z >= 'a' && z <= 'f')
        return z - 'a' + 10;
    return -1;
}

T_zahl Zahl_wandeln(Text t)
{
    const char *s = t.Zeichen;
    T_laenge n = t.Laenge, k = 0;
    bool negativ = false;
    if (k < n && (s[k] == '+' || s[k] == '-'))
        negativ = s[k++] == '-';
    bool hex = k < n && s[k] == '$';
    if (hex)
        ++k;
    if (k >= n)
        return Misslungen(n);
    // Hexadecimal takes any 32 bits; decimal stops at 2^31 - 1, or 2^31 with "-".
    uint32_t grenze = hex ? 0xFFFFFFFFu : negativ ? 0x80000000u : 0x7FFFFFFFu;
    uint32_t basis = hex ? 16 : 10;
    uint32_t wert = 0;
    for (; k < n; ++k) {
        int ziffer = Ziffernwert(s[k], hex);
        if (ziffer < 0)
            return Misslungen(k);
        if (wert > (grenze - (uint32_t)ziffer) / basis)
            return Misslungen(k);
        wert = wert * basis + (uint32_t)ziffer;
    }
    Z = 0;
    return (T_zahl)(negativ ? 0u - wert : wert);
}

// The conversion never wraps: a value past its range fails already.
T_zahl Zahl_genau(Text t)
{
    return Zahl_wandeln(t);
}
