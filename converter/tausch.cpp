#include "kelvo.h"

// I reaches a multiple of 4096 every 2048 samples of 2 bytes, every 4096 of 3.
static const T_bytes Abstand16 = 4096;
static const T_bytes Abstand24 = 3 * 4096;

// Source bytes that lie at the target buffer's write position, read but not
// turned yet: what a read delivered beyond the next checkpoint, or the start
// of a sample that a read cut in two.
static T_laenge Vorrat;

static T_laenge Min(T_laenge a, T_laenge b)
{
    return a < b ? a : b;
}

// Reads until a whole sample waits at the write position; false when the
// source ends first. A full buffer is written out only when nothing waits in
// it, since the room behind the written bytes is a multiple of both widths.
static bool Auffuellen(T_byte *z, T_laenge platz, T_laenge breite)
{
    while (Vorrat < breite) {
        T_laenge n = Dat_einlesen(F_in, z + Vorrat, platz - Vorrat);
        Pruefen();
        if (n == 0)
            return false;
        Vorrat += n;
    }
    return true;
}

// The loop of both widths: the waiting samples are turned in place up to the
// next checkpoint and handed to the target. The source's end is found by a
// read that brings nothing; a sample it leaves incomplete, or an empty
// source, is a read past the end, and the incomplete bytes are never written.
static void Tauschen(T_laenge breite, T_bytes abstand, void (*drehen)(T_byte *, T_laenge))
{
    I = 0;
    Vorrat = 0;
    for (;;) {
        T_laenge platz;
        T_byte *z = Dat_schreibfenster(F_out, platz);
        Pruefen();
        if (!Auffuellen(z, platz, breite)) {
            if (I == 0 || Vorrat != 0)
                Fehler_setzen(Fehler_quelle_zu_ende, Datin);
            Pruefen();
            break;
        }
        T_laenge bis_stand = (T_laenge)((abstand - I % abstand) / (T_bytes)breite);
        T_laenge muster = Min(Vorrat / breite, bis_stand);
        drehen(z, muster);
        Dat_geschrieben(F_out, breite * muster);
        Vorrat -= breite * muster;
        I += (T_bytes)(breite * muster);
        if (I % 4096 == 0)
            Fortschritt();
    }
    Endzahl();
}

void Tausch16()
{
    Tauschen(2, Abstand16, Drehen16);
}

void Tausch24()
{
    Tauschen(3, Abstand24, Drehen24);
}
