// The decimal digits of a number, as the console, the look and the failure
// report show it.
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
