// The target's write buffer of the Linux and Windows builds: the converter
// reads the source straight into it, and it goes out in one write request
// per buffer through the layer's Dat_roh_schreiben.
#include "plattform.h"
#include "gemeinsam.h"

// A multiple of 12, so that whole 2- and 3-byte samples fill it exactly; 384 KiB
// was the fastest size measured on Linux. The header and the samples share it:
// the target is written through one file variable at a time.
static const T_laenge Puffergroesse = 12 * 32768;
static T_byte Schreibpuffer[Puffergroesse];
static T_laenge Rahmen = 1;

void Dat_rahmen(T_laenge breite)
{
    Rahmen = breite;
}

void Dat_einrichten(Datei &f, Text name, T_griff h, bool schreibend)
{
    f.offen = true;
    f.h = h;
    f.name = name.Zeichen;
    f.puffer = schreibend ? Schreibpuffer : nullptr;
    f.anfang = f.ende = 0;
    // Whole frames fill it, so the rest of a frame always finds room in it.
    f.groesse = schreibend ? Puffergroesse - Puffergroesse % Rahmen : 0;
    f.schreibend = schreibend;
    f.nur_lesen = false;
    f.strom = false;
    f.kopf = false;
    f.stelle = f.daten_ab = 0;
}

// A write cut short inside a frame (a file-size limit, a full disk) leaves
// the target ending on the last whole frame, as every other failure does.
static void Auf_ganze_rahmen_kuerzen(Datei &f)
{
    T_bytes breite = (T_bytes)Rahmen;
    T_bytes rest = (f.stelle - f.daten_ab) % breite;
    if (rest != 0 && Dat_kuerzen(f, f.stelle - rest))
        f.stelle -= rest;
}

// The header is one record; any part of it written makes the failure a
// partly written record.
static void Schreiben_gescheitert(Datei &f, int nummer)
{
    if (f.kopf && f.stelle > 0)
        nummer = Nr_teilsatz;
    if (!f.kopf && !f.strom)
        Auf_ganze_rahmen_kuerzen(f);
    Fehler_nr(nummer, f.name);
}

// Bytes that the device refused are dropped with the failure, so that writing
// out the files at the end of the run does not meet the same failure again.
// A stop keeps what is not written yet for the way out.
void Dat_ausschreiben(Datei &f)
{
    while (f.anfang < f.ende) {
        int nummer = Nr_schreibfehler;
        T_laenge n = Dat_roh_schreiben(f, f.puffer + f.anfang, f.ende - f.anfang, nummer);
        if (n == 0 && Stopp_offen())
            return;
        if (n == 0) {
            f.anfang = f.ende = 0;
            return Schreiben_gescheitert(f, nummer);
        }
        f.anfang += n;
        f.stelle += (int64_t)n;
    }
    f.anfang = f.ende = 0;
}

T_byte *Dat_schreibfenster(Datei &f, T_laenge &n)
{
    n = 0;
    if (f.nur_lesen) {
        Fehler_nr(Nr_nicht_schreibbar, f.name);
        return f.puffer;
    }
    if (f.ende == f.groesse)
        Dat_ausschreiben(f);
    n = f.groesse - f.ende;
    return f.puffer + f.ende;
}

static bool Voll;

void Dat_geschrieben(Datei &f, T_laenge n)
{
    f.ende += n;
    Voll = f.strom && f.ende == f.groesse;
}

bool Schreiben_steht_an()
{
    return Voll;
}

void Dat_schliessen(Datei &f)
{
    if (!f.offen)
        return;
    if (f.schreibend)
        Dat_ausschreiben(f);
    if (f.anfang < f.ende)
        return;
    int nummer = Nr_schreibfehler;
    if (!Dat_zu(f, nummer) && f.schreibend && !Fehler_offen())
        Fehler_nr(nummer, f.name);
    f.offen = false;
}

void Dat_ueberschreiben(Datei &f, T_bytes stelle, const T_byte *bytes, T_laenge n)
{
    Dat_ausschreiben(f);
    T_laenge fertig = 0;
    while (fertig < n) {
        int nummer = Nr_schreibfehler;
        T_laenge k = Dat_roh_schreiben_bei(f, stelle + (T_bytes)fertig, bytes + fertig, n - fertig, nummer);
        if (k == 0 && Stopp_offen())
            return;
        if (k == 0)
            return Fehler_nr(fertig > 0 ? Nr_teilsatz : nummer, f.name);
        fertig += k;
    }
}

bool Dat_offen(const Datei &f)
{
    return f.offen;
}

bool Dat_schreibbar(const Datei &f)
{
    return f.offen && f.schreibend && !f.nur_lesen;
}

T_byte *Dat_puffer(T_laenge &n)
{
    n = Puffergroesse;
    return Schreibpuffer;
}
