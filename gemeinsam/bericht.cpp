// What is pending, and the failure report: one line on standard error, with
// the failure number, modulo 256, as the exit status it asks for.
#include "plattform.h"
#include "gemeinsam.h"

// A stop is pending as this number, which no failure has; it ends with 255.
static const int Nr_stopp = -1;
static const int Status_stopp = 255;

static const char *Programm = "";
static int Nummer;            // pending: a failure's number, Nr_stopp, 0 for nothing
volatile uint8_t Anlass_da;
static const char *Name;
static const char *Worte;     // the header found, for %k
static bool Im_auslauf;       // something was taken: no stop is taken any more
// The failure taken last, for its report.
static int Gemeldet_nummer;
static const char *Gemeldet_name;
static const char *Gemeldet_worte;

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

void Fehler_nr(int nummer, const char *name)
{
    // The first failure is the one reported; later ones are its consequences.
    if (Nummer != 0)
        return;
    Nummer = nummer;
    Name = name;
    Worte = nullptr;
    Anlass_da = 1;
}

bool Fehler_offen()
{
    return Nummer != 0 && Nummer != Nr_stopp;
}

void Fehler_vergessen()
{
    Nummer = 0;
    Name = nullptr;
    Im_auslauf = false;
    Anlass_da = 0;
}

void Stopp_setzen()
{
    if (Nummer == 0 && !Im_auslauf) {
        Nummer = Nr_stopp;
        Anlass_da = 1;
    }
}

bool Stopp_offen()
{
    return Nummer == Nr_stopp;
}

struct Art_nummer {
    Fehlerart art;
    int nummer;
};

static constexpr Art_nummer Arten[] = {
    {Fehler_selbe_datei, Nr_selbe_datei},
    {Fehler_kopf_zu_gross, Nr_kopf_zu_gross},
    {Fehler_quelle_zu_ende, Nr_lesen_ueber_ende},
    {Fehler_kopf_vorhanden, Nr_kopf_vorhanden},
};

void Fehler_setzen(Fehlerart art, Text name, const char *worte)
{
    if (Nummer != 0)
        return;
    for (const Art_nummer &a : Arten)
        if (a.art == art)
            Fehler_nr(a.nummer, name.Zeichen);
    Worte = worte;
}

Anlass Anlass_offen()
{
    return Nummer == 0 ? Kein_anlass : Nummer == Nr_stopp ? Anlass_stopp : Anlass_fehler;
}

int Anlass_nehmen(const void *)
{
    Im_auslauf = true;
    int status = Nummer == Nr_stopp ? Status_stopp : Nummer % 256;
    Gemeldet_nummer = Nummer;
    Gemeldet_name = Name;
    Gemeldet_worte = Worte;
    Nummer = 0;
    Anlass_da = 0;
    return status;
}

static void Aus(const char *text)
{
    Fehler_ausgeben(text, Textlaenge(text));
}

void Fehler_melden()
{
    if (Gemeldet_nummer <= 0)
        return;
    // %s: the file; %k: the header found in it.
    const char *text = "%s";
    for (const Meldung &m : Meldungen)
        if (m.nummer == Gemeldet_nummer)
            text = m.text;
    Aus(Programm);
    Aus(": ");
    const char *stueck = text;
    for (const char *p = text; *p != 0; ++p) {
        if (p[0] != '%' || (p[1] != 's' && p[1] != 'k'))
            continue;
        Fehler_ausgeben(stueck, (T_laenge)(p - stueck));
        if (p[1] == 'k') {
            Fehler_cp437(Gemeldet_worte != nullptr ? Gemeldet_worte : "");
        } else if (Gemeldet_nummer == Nr_verzeichnis) {
            Aus(Gemeldet_name);
        } else {
            Aus("file `");
            Aus(Gemeldet_name);
            Aus("'");
        }
        stueck = ++p + 1;
    }
    Aus(stueck);
    char zahl[24];
    T_laenge n = Dezimal(Gemeldet_nummer, zahl);
    zahl[n] = 0;
    Aus(" (error #");
    Aus(zahl);
    Aus(")\n");
}

bool Dat_probieren(Datei &f, Text name)
{
    Dat_oeffnen_lesen(f, name);
    if (!Fehler_offen())
        return true;
    Nummer = 0;
    Anlass_da = 0;
    return false;
}
