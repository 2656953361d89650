// The sample loops: the source read straight into the target's buffer, every
// sample turned there, the progress noted at its checkpoints.
#include "quelle.h"

// The progress is noted whenever I reaches a multiple of this: every 2048
// samples of 2 bytes, every 4096 of 3. A read stops at the next such
// multiple that lies on a sample's start.
static const T_bytes Stand_schritt = 4096;

// Source bytes that lie at the target buffer's write position, read but not
// turned yet: what a read delivered beyond the next checkpoint, the start of
// a frame that a read cut in two, or the bytes read ahead to look at.
static T_laenge Vorrat;

static T_laenge Min(T_laenge a, T_laenge b)
{
    return a < b ? a : b;
}

// Before a width is known (the look) a buffer counts in bytes.
T_laenge Rahmenbreite()
{
    T_laenge rahmen = (T_laenge)(Bitrate / 8 * Kanaele);
    return rahmen == 0 ? 1 : rahmen;
}

// Bytes of whole frames waiting at the write position; a frame is turned only
// once all of it has been read, so an early end never leaves part of one.
static T_laenge Ganze_rahmen(T_laenge rahmen)
{
    T_laenge im_rahmen = (T_laenge)(I % (T_bytes)rahmen);
    return (im_rahmen + Vorrat) / rahmen * rahmen - im_rahmen;
}

// Reads until a whole frame waits; false when the source ends first. The
// buffer holds whole frames, so the rest of a frame always finds room.
static bool Auffuellen(T_byte *z, T_laenge platz, T_laenge rahmen)
{
    while (Ganze_rahmen(rahmen) == 0) {
        T_laenge n = Quelle_einlesen(z + Vorrat, platz - Vorrat);
        Pruefen();
        if (n == 0)
            return false;
        Vorrat += n;
    }
    return true;
}

// The loop of every width: the waiting samples are turned in place up to the
// next checkpoint and handed to the target. The source's end is found by a
// read that brings nothing; a frame it leaves incomplete, an empty source or
// one shorter than its header states is a read past the end, and the
// incomplete bytes are never written.
static void Tauschen(T_laenge breite, void (*drehen)(T_byte *, T_laenge))
{
    T_bytes abstand = breite == 3 ? 3 * Stand_schritt : Stand_schritt;
    T_laenge rahmen = Rahmenbreite();
    I = 0;
    Vorrat = 0;
    for (;;) {
        T_laenge platz;
        T_byte *z = Dat_schreibfenster(F_out, platz);
        Pruefen();
        if (!Auffuellen(z, platz, rahmen)) {
            Quelle_durchgelesen();
            if ((I == 0 && !Quelle_leer_angegeben()) || Vorrat != 0 || Quelle_gekuerzt())
                Fehler_setzen(Fehler_quelle_zu_ende, Datin);
            Pruefen();
            break;
        }
        T_laenge bis_stand = (T_laenge)((abstand - I % abstand) / (T_bytes)breite);
        T_laenge muster = Min(Ganze_rahmen(rahmen) / breite, bis_stand);
        Quelle_mitlesen(z, breite * muster);
        drehen(z, muster);
        Dat_geschrieben(F_out, breite * muster);
        Vorrat -= breite * muster;
        I += (T_bytes)(breite * muster);
        if (I % Stand_schritt == 0)
            Fortschritt();
    }
    Endzahl();
}

void Tausch16()
{
    Tauschen(2, Drehen16);
}

void Tausch24()
{
    Tauschen(3, Drehen24);
}

static void Tausch32()
{
    Tauschen(4, Drehen32);
}

// A WAVE's 8-bit samples are unsigned.
static void Kippen8(T_byte *muster, T_laenge n)
{
    for (T_laenge k = 0; k < n; ++k)
        muster[k] ^= 0x80;
}

static void Kippen()
{
    Tauschen(1, Kippen8);
}

static void Lassen(T_byte *, T_laenge)
{
}

// Samples in a PC's order already: copied as they are read.
static void Kopieren()
{
    Tauschen((T_laenge)(Bitrate / 8), Lassen);
}

struct Schleife {
    T_bitrate bits;
    Wendung wendung;
    void (*lauf)();
};

static const Schleife Schleifen[] = {
    {8, Vorzeichen_kippen, Kippen}, {16, Umdrehen, Tausch16}, {24, Umdrehen, Tausch24}, {32, Umdrehen, Tausch32}};

void Wandeln()
{
    Wendung wendung = Quelle_wendung();
    for (const Schleife &s : Schleifen)
        if (s.bits == Bitrate && s.wendung == wendung) {
            s.lauf();
            return;
        }
    Kopieren();
}
