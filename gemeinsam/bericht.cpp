// The failure report: one line on standard error, then the end of the run
// with the failure number as exit status.
#include "kelvo.h"
#include "gemeinsam.h"

static const char *Programm = "";
static int Nummer;            // the pending failure, 0 for none
static const char *Name;
static bool Im_bericht;       // on the way out: what fails there is told, never a new way out

struct Meldung {
    int nummer;
    const char *text;         // %s: the file description, or the bare name for 401
};

static constexpr Meldung Meldungen[] = {
    {Nr_verzeichnis, "cannot open directory `%s'"},
    {Nr_positionieren, "`SeekUpdate' seek failed on %s"},
    {Nr_platte_voll, "`Put' failed on %s - nothing written"},
    {Nr_teilsatz, "`Put' failed on %s - partial record written"},
    {Nr_lesen_oeffnen, "%s cannot be opened for reading"},
    {Nr_schreiben_oeffnen, "%s cannot be opened for writing"},
    {Nr_stat, "cannot stat %s"},
    {Nr_nicht_schreibbar, "%s is not open for writing"},
    {Nr_lesen_ueber_ende, "attempt to read past end of %s"},
    {Nr_lesefehler, "error when reading from %s"},
    {Nr_schreibfehler, "error when writing to %s"},
    {Nr_selbe_datei, "%s is the source file itself"},
    {Nr_kopf_zu_gross, "%s is too large for a wave header"},
    {Nr_konsole, "%s is the console's output"},
    {Nr_kopf_vorhanden, "%s already has a header: %k"},
};

// The exit status is the number modulo 256: one that is a multiple of 256
// would read as success.
static constexpr bool Kein_status_null()
{
    for (const Meldung &m : Meldungen)
        if (m.nummer % 256 == 0)
            return false;
    return true;
}
static_assert(Kein_status_null(), "a failure number would end the run with status 0");

void Programm_setzen(const char *name)
{
    Programm = name;
}

void Fehler_datei(int nummer, const char *name)
{
    // The first failure is the one reported; later ones are its consequences.
    if (Nummer != 0)
        return;
    Nummer = nummer;
    Name = name;
}

bool Fehler_offen()
{
    return Nummer != 0;
}

void Fehler_vergessen()
{
    Nummer = 0;
    Name = nullptr;
    Im_bericht = false;
}

void Fehler_setzen(Fehlerart art, Text name)
{
    int nummer = Nr_selbe_datei;
    switch (art) {
    case Fehler_selbe_datei:
        nummer = Nr_selbe_datei;
        break;
    case Fehler_kopf_zu_gross:
        nummer = Nr_kopf_zu_gross;
        break;
    case Fehler_quelle_zu_ende:
        nummer = Nr_lesen_ueber_ende;
        break;
    case Fehler_kopf_vorhanden:
        nummer = Nr_kopf_vorhanden;
        break;
    }
    Fehler_datei(nummer, name.Zeichen);
}

static void Aus(const char *text)
{
    T_laenge n = 0;
    while (text[n] != 0)
        ++n;
    Fehler_ausgeben(text, n);
}

static void Melden()
{
    // %s: the file; %k: the header found in it.
    const char *text = "%s";
    for (const Meldung &m : Meldungen)
        if (m.nummer == Nummer)
            text = m.text;
    Aus(Programm);
    Aus(": ");
    const char *stueck = text;
    for (const char *p = text; *p != 0; ++p) {
        if (p[0] != '%' || (p[1] != 's' && p[1] != 'k'))
            continue;
        Fehler_ausgeben(stueck, (T_laenge)(p - stueck));
        if (p[1] == 'k') {
            Fehler_cp437(Kopf_der_quelle());
        } else if (Nummer == Nr_verzeichnis) {
            Aus(Name);
        } else {
            Aus("file `");
            Aus(Name);
            Aus("'");
        }
        stueck = ++p + 1;
    }
    Aus(stueck);
    char zahl[24];
    T_laenge n = Dezimal(Nummer, zahl);
    zahl[n] = 0;
    Aus(" (error #");
    Aus(zahl);
    Aus(")\n");
}

bool Dat_probieren(Datei &f, Text name)
{
    Dat_oeffnen_lesen(f, name);
    if (Nummer == 0)
        return true;
    Nummer = 0;
    return false;
}

void Pruefen()
{
    if (Nummer == 0 || Im_bericht)
        return;
    Im_bericht = true;
    Kon_beenden();
    Melden();
    Auslaufen(Nummer % 256);
}

// Each failure on the way out gets its own line behind the cause's. Only a
// failed write-out or close takes over the status: it alone tells that the
// target lacks samples the progress counted. The header's sizes are a
// correction; their failure is always told but leaves the status as it is.
void Auslaufen(int status)
{
    Im_bericht = true;
    Nummer = 0;
    Dateien_ausschreiben();
    bool ausschreiben_gescheitert = Nummer != 0;
    if (ausschreiben_gescheitert) {
        Melden();
        status = Nummer % 256;
    }
    Nummer = 0;
    // A name is set once a file was opened. The header's file is reached anew
    // when the run ends before it was opened for the samples: none are stated.
    // A name found to lead to the source by then is not followed again.
    if (F_out.name == nullptr && F_wav.name != nullptr && status != Nr_selbe_datei % 256)
        Dat_oeffnen_anhaengen(F_out, Datout, F_in);
    if (F_out.offen && !F_out.nur_lesen)
        Kopf_nachtragen();
    if (Nummer != 0)
        Melden();
    Nummer = 0;
    Dateien_freigeben();
    if (Nummer != 0 && !ausschreiben_gescheitert) {
        Melden();
        status = Nummer % 256;
    }
    Ende(status);
}
