// The source looked at before anything is created: its first bytes against
// the known headers, and a bounded sample of it for what it most likely
// holds. A pipe's first bytes are read once and handed to the conversion.
#include "quelle.h"

static T_byte Vorab[Kennung_laenge];
static T_laenge Vorab_n;
static Kopfart Gefunden;
static Befund Quellbefund;
static bool Befund_da;

// Up to n bytes at ziel, fewer only where the source ends.
static T_laenge Voll_lesen(T_byte *ziel, T_laenge n)
{
    T_laenge gelesen = 0;
    while (gelesen < n) {
        T_laenge k = Dat_einlesen(F_in, ziel + gelesen, n - gelesen);
        Pruefen();
        if (k == 0)
            break;
        gelesen += k;
    }
    return gelesen;
}

T_laenge Anfang_lesen(T_byte *puffer)
{
    return Voll_lesen(puffer, Bloecke * Blocklaenge);
}

// Blocks at even steps from the start to the end, each where frames of 2, 3,
// 4 and 6 bytes start; a source that shrank meanwhile ends the sample early.
T_laenge Verteilt_lesen(T_byte *puffer)
{
    T_bytes schritt = (Ziel - (T_bytes)Blocklaenge) / (T_bytes)(Bloecke - 1);
    schritt -= schritt % 12;
    T_laenge n = 0;
    for (T_laenge k = 0; k < Bloecke; ++k) {
        Dat_setzen(F_in, schritt * (T_bytes)k);
        Pruefen();
        T_laenge gelesen = Voll_lesen(puffer + n, Blocklaenge);
        n += gelesen;
        if (gelesen < Blocklaenge)
            break;
    }
    return n;
}

// Blocks spread over a source larger than the blocks, else its start.
static T_laenge Probe_lesen(T_byte *puffer)
{
    if (Ziel > (T_bytes)(Bloecke * Blocklaenge))
        return Verteilt_lesen(puffer);
    return Anfang_lesen(puffer);
}

static void Kopf_abweisen(const T_byte *b, T_laenge n)
{
    Gefunden = Kopf_erkennen(b, n);
    if (Gefunden != Kein_kopf)
        Fehler_setzen(Fehler_kopf_vorhanden, Datin);
    Pruefen();
}

// A source of no size at the start (a pipe, a device) cannot be read twice:
// only its first bytes are looked at, and the conversion takes them over.
void Quelle_pruefen()
{
    if (Ziel <= 0) {
        Vorab_n = Voll_lesen(Vorab, Kennung_laenge);
        Kopf_abweisen(Vorab, Vorab_n);
        return;
    }
    T_laenge groesse;
    T_byte *puffer = Dat_puffer(groesse);
    T_laenge n = Probe_lesen(puffer);
    Kopf_abweisen(puffer, n);
    Quellbefund = Befund_bilden(puffer, n);
    Befund_da = true;
    Dat_setzen(F_in, 0);
    Pruefen();
}

T_laenge Vorab_uebergeben(T_byte *ziel)
{
    T_laenge n = Vorab_n;
    for (T_laenge k = 0; k < n; ++k)
        ziel[k] = Vorab[k];
    Vorab_n = 0;
    return n;
}

const char *Kopf_der_quelle()
{
    return Kopfname(Gefunden);
}

// Only a sure verdict warns: silence, noise, too little data or a doubtful
// reading never do.
bool Warnung_ausgeben(void (*aus)(const char *text, T_laenge n))
{
    if (!Befund_da || Quellbefund.grund != Entschieden || Quellbefund.sicherheit != Sicher)
        return false;
    Lesart l = Quellbefund.lesart;
    if (!Lesart_klein(l) && Lesart_bits(l) == Bitrate)
        return false;
    Warnung_schreiben(Quellbefund, aus);
    return true;
}
