// Files through DOS handles. The source is read and the target written in
// blocks of a few KiB instead of one DOS request per byte; every result the
// user can see stays as it would be byte by byte.
#include "dos.h"
#include "plattform.h"

// 12 x 4096: whole 2- and 3-byte samples fill it exactly, and it ends on a
// progress checkpoint of either width. The largest multiple of 12 KiB that
// the data segment holds beside data and stack (see the link map), since
// every DOS request costs time: in DOSBox about 2000 instructions' worth.
static const T_laenge Puffergroesse = 49152;
static T_byte Schreibpuffer[Puffergroesse];
static T_laenge Rahmen = 1;

void Dat_rahmen(T_laenge breite)
{
    Rahmen = breite;
}

// DOS takes names of up to 79 characters; a longer one is refused, never cut,
// with the code DOS gives for a path it cannot follow.
static const T_laenge Laengster_name = 79;

static bool Name_zu_lang(Text name)
{
    if (name.Laenge <= Laengster_name)
        return false;
    Fehler_nr(Nr_pfad_nicht_gefunden);
    return true;
}

// AX=3D00h opens for reading, 3D02h for reading and writing, AH=3Ch creates or truncates.
static void Oeffnen(Datei &f, Text name, uint16_t ax, bool schreibend)
{
    if (Name_zu_lang(name))
        return;
    Register r = {ax, 0, 0, Offset(name.Zeichen), 0, 0};
    if (!Int<0x21>(r))
        return Fehler_dos(r.ax);
    f.offen = true;
    f.schreibend = schreibend;
    f.gut = true;
    f.handle = r.ax;
    f.name = name.Zeichen;
    f.puffer = Schreibpuffer;
    // Whole frames fill it, so the rest of a frame always finds room in it.
    f.groesse = schreibend ? Puffergroesse - Puffergroesse % Rahmen : 0;
    f.kopf = false;
    f.anfang = f.ende = 0;
    f.stelle = f.daten_ab = 0;
}

void Dat_oeffnen_lesen(Datei &f, Text name)
{
    // Only ever read: read-only files and media (CD-ROMs) convert too.
    Oeffnen(f, name, 0x3D00, false);
}

bool Dat_probieren(Datei &f, Text name)
{
    Dat_oeffnen_lesen(f, name);
    return !Fehler_verwerfen();
}

// DOS tells nothing of an open handle's file but through undocumented tables;
// its true name, length, date and first bytes are all there is, which
// Dat_nicht_quelle compared. FAT has no links, and no other program runs to
// rename a file meanwhile.
void Dat_oeffnen_schreiben(Datei &f, Text name, const Datei &)
{
    Oeffnen(f, name, 0x3D02, true);
}

void Dat_erzeugen(Datei &f, Text name, const Datei &, bool kopf)
{
    Oeffnen(f, name, 0x3C00, true);   // CX=0: no attributes
    f.kopf = kopf;
}

// INT 21h AH=60h (TRUENAME) gives the full canonical name: drive, directory, 8.3 name.
static bool Wahrer_name(const char *name, char *ziel)
{
    Register r = {0x6000, 0, 0, 0, Offset(name), Offset(ziel)};
    return Int<0x21>(r);
}

// TRUENAME sees SUBST and JOIN, but not DOSBox's mounts or a network drive.
static bool Selber_name(const char *quelle, const char *ziel)
{
    char q[128], z[128];
    if (!Wahrer_name(quelle, q) || !Wahrer_name(ziel, z))
        return false;
    for (int k = 0; q[k] == z[k]; ++k)
        if (q[k] == 0)
            return true;
    return false;
}

// What DOS tells of an open file: AX=5700h its date and time, AX=4202h its
// length, then its first bytes; the file pointer goes back to stelle.
struct Stempel {
    uint16_t zeit, datum;
    uint32_t laenge;
    T_laenge gelesen;
    T_byte anfang[256];
};

static bool Stempel_lesen(uint16_t handle, int32_t stelle, Stempel &s)
{
    Register zeit = {0x5700, handle, 0, 0, 0, 0};
    Register ende = {0x4202, handle, 0, 0, 0, 0};
    Register vorn = {0x4200, handle, 0, 0, 0, 0};
    Register lesen = {0x3F00, handle, sizeof s.anfang, Offset(s.anfang), 0, 0};
    Register zurueck = {0x4200, handle, (uint16_t)((uint32_t)stelle >> 16), (uint16_t)stelle, 0, 0};
    bool gut = Int<0x21>(zeit) && Int<0x21>(ende) && Int<0x21>(vorn) && Int<0x21>(lesen);
    gut = Int<0x21>(zurueck) && gut;
    s.zeit = zeit.cx;
    s.datum = zeit.dx;
    s.laenge = (uint32_t)ende.dx << 16 | ende.ax;
    s.gelesen = lesen.ax;
    return gut;
}

// Where DOS cannot tell two names of one file apart, an existing target of
// the source's length, date, time and first bytes is taken for the source.
static bool Wie_die_quelle(const Datei &quelle, const char *name)
{
    Register r = {0x3D00, 0, 0, Offset(name), 0, 0};
    if (!Int<0x21>(r))
        return false;
    uint16_t handle = r.ax;
    Stempel q, z;
    bool gleich = Stempel_lesen(quelle.handle, quelle.stelle, q) && Stempel_lesen(handle, 0, z) &&
                  q.zeit == z.zeit && q.datum == z.datum && q.laenge == z.laenge && q.gelesen == z.gelesen;
    for (T_laenge k = 0; gleich && k < q.gelesen; ++k)
        gleich = q.anfang[k] == z.anfang[k];
    Register zu = {0x3E00, handle, 0, 0, 0, 0};
    Int<0x21>(zu);
    return gleich;
}

void Dat_nicht_quelle(const Datei &quelle, Text name)
{
    if (name.Laenge > Laengster_name)
        return;
    if (Selber_name(quelle.name, name.Zeichen))
        return Fehler_nr(Nr_zugriff_verweigert);
    if (Wie_die_quelle(quelle, name.Zeichen))
        Fehler_nr(Nr_zugriff_verweigert, name, "looks like the source itself and may be a copy of it");
}

// The screen lines go straight into video memory, which no file name reaches.
void Dat_nicht_konsole(Text)
{
}

// AH=42h moves the file pointer (AL: 0 from the start, 2 from the end) to CX:DX.
static bool Zeiger(Datei &f, uint8_t art, int32_t abstand, int32_t &stelle)
{
    Register r = {(uint16_t)(0x4200 | art), f.handle, (uint16_t)((uint32_t)abstand >> 16),
                  (uint16_t)abstand, 0, 0};
    if (!Int<0x21>(r)) {
        Fehler_dos(r.ax);
        return false;
    }
    stelle = (int32_t)((uint32_t)r.dx << 16 | r.ax);
    return true;
}

// The length DOS reports now; the file pointer goes back to where it was.
static bool Laenge(Datei &f, int32_t &laenge)
{
    int32_t zurueck;
    return Zeiger(f, 2, 0, laenge) && Zeiger(f, 0, f.stelle, zurueck);
}

// A write that came short inside a frame (a full disk) leaves the target
// ending on the last whole frame, as the other ports do: AH=40h with CX=0
// ends the file at the pointer.
static void Ganze_rahmen(Datei &f)
{
    int32_t rest = (f.stelle - f.daten_ab) % (int32_t)Rahmen;
    int32_t stelle;
    if (f.kopf || rest == 0 || !Zeiger(f, 0, f.stelle - rest, stelle))
        return;
    Register r = {0x4000, f.handle, 0, 0, 0, 0};
    if (Int<0x21>(r))
        f.stelle = stelle;
}

// The buffer counts as written once DOS has returned from the request; a
// DOS that takes a Ctrl-C at its start goes on with it.
void Dat_ausschreiben(Datei &f)
{
    T_laenge n = f.ende - f.anfang;
    if (n == 0 || !f.gut) {
        f.anfang = f.ende = 0;
        return;
    }
    Register r = {0x4000, f.handle, n, Offset(f.puffer + f.anfang), 0, 0};   // AH=40h: write
    bool gelungen = Int<0x21>(r);
    f.anfang = f.ende = 0;
    if (!gelungen) {
        f.gut = false;
        return Fehler_dos(r.ax);
    }
    f.stelle += r.ax;
    if (r.ax < n) {
        f.gut = false;
        Ganze_rahmen(f);
        Fehler_nr(Nr_platte_voll);
    }
}

bool Dat_offen(const Datei &f)
{
    return f.offen;
}

bool Dat_schreibbar(const Datei &f)
{
    return f.offen && f.schreibend;
}

static Text Name_von(const Datei &f)
{
    return Text{f.name, Textlaenge(f.name)};
}

T_bytes Dat_groesse(Datei &f)
{
    if (f.schreibend)
        Dat_ausschreiben(f);
    int32_t laenge = 0;
    // Past 2147483647 bytes the length, which DOS gives in 32 bits, would be
    // negative in the program's numbers; refused before anything is touched.
    if (Laenge(f, laenge) && laenge < 0 && !f.schreibend)
        Fehler_nr(Nr_zu_gross, Name_von(f), "has 2 GiB or more: kelvo reads up to 2147483647 bytes");
    return laenge;
}

void Dat_setzen(Datei &f, T_bytes stelle)
{
    if (f.schreibend)
        Dat_ausschreiben(f);
    f.anfang = f.ende = 0;
    if (Zeiger(f, 0, stelle, f.stelle))
        f.daten_ab = stelle;
}

T_laenge Dat_einlesen(Datei &f, T_byte *ziel, T_laenge n)
{
    Register r = {0x3F00, f.handle, n, Offset(ziel), 0, 0};   // AH=3Fh: read
    if (!Int<0x21>(r)) {
        Fehler_dos(r.ax);
        return 0;
    }
    f.stelle += r.ax;
    return r.ax;
}

T_byte *Dat_schreibfenster(Datei &f, T_laenge &n)
{
    if (f.ende == f.groesse)
        Dat_ausschreiben(f);
    n = f.groesse - f.ende;
    return f.puffer + f.ende;
}

// The look at the source reads into it before any target is open.
T_byte *Dat_puffer(T_laenge &n)
{
    n = Puffergroesse;
    return Schreibpuffer;
}

void Dat_geschrieben(Datei &f, T_laenge n)
{
    f.ende += n;
}

void Dat_schliessen(Datei &f)
{
    if (!f.offen)
        return;
    if (f.schreibend)
        Dat_ausschreiben(f);
    f.offen = false;
    Register r = {0x3E00, f.handle, 0, 0, 0, 0};   // AH=3Eh: close
    if (!Int<0x21>(r))
        Fehler_dos(r.ax);
}

// Once a write has come short, DOSBox's diskette driver drops what is written
// into a sector reached by a seek; a handle opened afresh writes it.
static bool Neu_oeffnen(Datei &f)
{
    Register zu = {0x3E00, f.handle, 0, 0, 0, 0};   // AH=3Eh: close
    Int<0x21>(zu);
    Register r = {0x3D02, 0, 0, Offset(f.name), 0, 0};
    if (!Int<0x21>(r)) {
        f.offen = false;
        Fehler_dos(r.ax);
        return false;
    }
    f.handle = r.ax;
    return true;
}

void Dat_ueberschreiben(Datei &f, T_bytes stelle, const T_byte *bytes, T_laenge n)
{
    if (f.schreibend)
        Dat_ausschreiben(f);
    if (!f.gut && !Neu_oeffnen(f))
        return;
    int32_t zurueck;
    if (!Zeiger(f, 0, stelle, zurueck))
        return;
    Register r = {0x4000, f.handle, n, Offset(bytes), 0, 0};   // AH=40h: write
    if (!Int<0x21>(r))
        Fehler_dos(r.ax);
    else if (r.ax < n)
        Fehler_nr(Nr_platte_voll);
    Zeiger(f, 0, f.stelle, zurueck);
}
