// Start and end of a run: the interrupt vectors the program takes over, what
// is pending (a run-time error, a stop), the report and the end through DOS.
#include "dos.h"
#include "kelvo.h"

extern "C" {
uint16_t Psp_segment;
volatile uint8_t Strg_pause;            // set by the INT 1Bh hook
volatile uint8_t Strg_c;                // set by the INT 23h hook: DOS saw Ctrl-C
volatile uint16_t Kritischer_fehler;    // set by the INT 24h hook: 100h + DOS's error code

void Strg_pause_hook();
void Strg_c_hook();
void Kritisch_hook();
void Teilung_hook();
[[noreturn]] void Dos_start();
[[noreturn]] void Teilungsfehler(uint32_t stelle);
}

volatile uint8_t Anlass_da;             // set by the INT 23h hook too

struct Vektor {
    uint8_t nummer;
    void (*hook)();
    uint16_t offset, segment;   // DOS's own handler, put back at the end
};

// 00h divide error, 1Bh BIOS Ctrl-Break, 23h DOS Ctrl-C, 24h DOS critical error.
static Vektor Vektoren[] = {
    {0x00, Teilung_hook, 0, 0},
    {0x1B, Strg_pause_hook, 0, 0},
    {0x23, Strg_c_hook, 0, 0},
    {0x24, Kritisch_hook, 0, 0},
};

static uint16_t Nummer;       // pending run-time error, Nr_stopp for a stop, 0 for none
static bool Im_auslauf;       // something was taken: no stop is taken any more
static uint16_t Adresse;      // where the failure taken was found, as an offset in the code segment
static uint16_t Teilung_stelle;
static uint16_t Gemeldet;     // the failure taken last, for its report

// A failure whose report needs the file it concerns, on a line before it:
// "file `NAME' " and text.
static uint16_t Genannt_nummer;
static Text Genannt_datei;
static const char *Genannt_text;
static bool Genannt_kopf;     // text is the header found: "already has a header: " before it

static void Vektor_sichern(Vektor &v)
{
    uint16_t segment;
    // INT 21h AH=35h hands the vector back in ES:BX; ES must stay the program's.
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %w1\n\tpopw %%es"
                 : "=b"(v.offset), "=r"(segment)
                 : "a"((uint16_t)(0x3500 | v.nummer))
                 : "memory");
    v.segment = segment;
}

static void Vektor_setzen(uint8_t nummer, uint16_t segment, uint16_t offset)
{
    // INT 21h AH=25h takes the new vector in DS:DX.
    asm volatile("pushw %%ds\n\tmovw %w1, %%ds\n\tint $0x21\n\tpopw %%ds"
                 : : "a"((uint16_t)(0x2500 | nummer)), "r"(segment), "d"(offset) : "memory");
}

void Hook_setzen(uint8_t nummer)
{
    for (Vektor &v : Vektoren)
        if (v.nummer == nummer)
            Vektor_setzen(nummer, Segment_code(), Offset((const void *)v.hook));
}

static void Vektoren_zurueck()
{
    for (Vektor &v : Vektoren)
        Vektor_setzen(v.nummer, v.segment, v.offset);
}

static void Dos_ausgabe(const char *text, uint16_t n)
{
    Register r = {0x4000, 1, n, Offset(text), 0, 0};   // AH=40h to handle 1, standard output
    Int<0x21>(r);
}

static void Hex4(uint16_t wert, char *ziel)
{
    for (int k = 3; k >= 0; --k, wert >>= 4)
        ziel[k] = "0123456789ABCDEF"[wert & 0xF];
}

static void Dos_text(const char *text)
{
    Dos_ausgabe(text, Textlaenge(text));
}

// "file `TAKE.WAV' already has a header: RIFF WAVE", as the other ports word it.
static void Genannt_nennen()
{
    Dos_text("file `");
    Dos_ausgabe(Genannt_datei.Zeichen, Genannt_datei.Laenge);
    Dos_text(Genannt_kopf ? "' already has a header: " : "' ");
    Dos_text(Genannt_text);
    Dos_text("\r\n");
}

void Fehler_melden()
{
    if (Gemeldet == Genannt_nummer && Genannt_text != nullptr)
        Genannt_nennen();
    Genannt_text = nullptr;
    char text[] = "Runtime error 000 at 0000:0000.\r\n";
    text[14] = (char)('0' + Gemeldet / 100);
    text[15] = (char)('0' + Gemeldet / 10 % 10);
    text[16] = (char)('0' + Gemeldet % 10);
    // The code lies in the first segment of the load image, the data behind it.
    Hex4(0, text + 21);
    Hex4(Adresse, text + 26);
    Dos_ausgabe(text, sizeof text - 1);
}

// A Ctrl-C that DOS saw is pending from the request it came in on.
Anlass Anlass_offen()
{
    if (Strg_c && Nummer == 0 && !Im_auslauf)
        Nummer = Nr_stopp;
    Strg_c = 0;
    Anlass_da = Nummer != 0;
    return Nummer == 0 ? Kein_anlass : Nummer == Nr_stopp ? Anlass_stopp : Anlass_fehler;
}

// Pruefen and the way out ask Anlass_offen first, which takes in a Ctrl-C DOS saw.
int Anlass_nehmen(const void *stelle)
{
    Im_auslauf = true;
    Adresse = Teilung_stelle != 0 ? Teilung_stelle : Offset(stelle);
    Gemeldet = Nummer;
    Nummer = 0;
    Anlass_da = 0;
    return (uint8_t)Gemeldet;
}

bool Stopp_setzen()
{
    if (Nummer != 0 || Im_auslauf)
        return false;
    Nummer = Nr_stopp;
    Anlass_da = 1;
    return true;
}

void Fehler_nr(uint16_t nummer)
{
    if (Nummer == 0)
        Nummer = nummer;
    Anlass_da = 1;
}

void Fehler_nr(uint16_t nummer, Text datei, const char *text)
{
    if (Nummer != 0)
        return;
    Genannt_nummer = nummer;
    Genannt_datei = datei;
    Genannt_text = text;
    Genannt_kopf = false;
    Fehler_nr(nummer);
}

void Fehler_dos(uint16_t code)
{
    // A critical error fails the request with DOS's code 83; its own code tells more.
    if (Kritischer_fehler != 0)
        code = Nr_kritisch + (Kritischer_fehler & 0xFF);
    Kritischer_fehler = 0;
    Fehler_nr(code);
}

bool Fehler_verwerfen()
{
    bool offen = Nummer != 0;
    Nummer = 0;
    Anlass_da = Strg_c;
    Genannt_text = nullptr;
    return offen;
}

// A 32-bit size always fits the header's sizes.
void Fehler_setzen(Fehlerart art, Text name, const char *worte)
{
    if (art == Fehler_selbe_datei)
        Fehler_nr(Nr_zugriff_verweigert);
    if (art == Fehler_quelle_zu_ende)
        Fehler_nr(Nr_lesen_ueber_ende);
    if (art == Fehler_kopf_vorhanden && Nummer == 0) {
        Fehler_nr(Nr_kopf_vorhanden, name, worte);
        Genannt_kopf = true;
    }
}

// The line stays on the screen after the run; DOS has always ended here with 0.
int Abweisung_melden(const char *)
{
    return 0;
}

void Ausgabe_pruefen()
{
}

void Prozess_beenden(int status)
{
    Vektoren_zurueck();
    asm volatile("int $0x21" : : "a"((uint16_t)(0x4C00 | (uint8_t)status)));   // AH=4Ch: end with status
    __builtin_unreachable();
}

// The processor's fault cannot return to where it was raised: the way out
// starts from here, the only call into the converter from below.
void Teilungsfehler(uint32_t stelle)
{
    Nummer = Nr_teilung;
    Anlass_da = 1;
    Genannt_text = nullptr;
    Teilung_stelle = (uint16_t)stelle;
    Pruefen();
    Prozess_beenden(Nr_teilung);
}

void Dos_start()
{
    for (Vektor &v : Vektoren)
        Vektor_sichern(v);
    Hook_setzen(0x00);
    Hook_setzen(0x23);
    Hook_setzen(0x24);
    if (!Koprozessor_da()) {
        static const char text[] = "Numeric co-processor required\r\n";
        Dos_ausgabe(text, sizeof text - 1);
        Prozess_beenden(Nr_stopp);
    }
    Koprozessor_einstellen();
    Bild_starten();
    Befehlszeile_lesen();
    Hauptteil();
}
