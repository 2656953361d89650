// Small text helpers that the converter and every platform use alike; they
// belong to neither side, so they come with the interface.
#ifndef KELVO_TEXTHILFEN_H
#define KELVO_TEXTHILFEN_H

// Bytes before a text's zero byte.
inline T_laenge Textlaenge(const char *text)
{
    T_laenge n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

// A text through aus without its zero byte.
inline void Stueck(void (*aus)(const char *text, T_laenge n), const char *text)
{
    aus(text, Textlaenge(text));
}

// The decimal digits of a number, with "-" when negative; returns their count.
inline T_laenge Dezimal(T_gross zahl, char *ziel)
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

#endif
