// Start and end of a run: the interrupt vectors the program takes over, the
// pending run-time error, its report and the one way out through DOS.
#include "dos.h"
#include "kelvo.h"

extern "C" {
uint16_t Psp_segment;
volatile uint8_t Strg_pause;            // set by the INT 1Bh hook
volatile uint8_t Im_ende;               // the run is ending: Ctrl-C no longer interrupts
volatile uint16_t Kritischer_fehler;    // set by the INT 24h hook: 100h + DOS's error code

void Strg_pause_hook();
void Strg_c_hook();
void Kritisch_hook();
void Teilung_hook();
[[noreturn]] void Dos_start();
[[noreturn]] void Strg_c_ende();
[[noreturn]] void Teilungsfehler(uint32_t stelle);
}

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

static uint16_t Nummer;       // pending run-time error, 0 for none
static uint16_t Adresse;      // where it was found, as an offset in the code segment

// The source that already has a header: the run-time error alone would name no file.
static const uint16_t Kopf_vorhanden = 217;
static Text Kopf_datei;

// A failure whose report needs the file it concerns, on a line before it.
static uint16_t Genannt_nummer;
static Text Genannt_datei;
static const char *Genannt_text;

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
    uint16_t n = 0;
    while (text[n] != 0)
        ++n;
    Dos_ausgabe(text, n);
}

// "file `TAKE.WAV' already has a header: RIFF WAVE", as the other ports word it.
static void Kopf_nennen()
{
    Dos_text("file `");
    Dos_ausgabe(Kopf_datei.Zeichen, Kopf_datei.Laenge);
    Dos_text("' already has a header: ");
    Dos_text(Kopf_der_quelle());
    Dos_text("\r\n");
}

static void Genannt_nennen()
{
    Dos_text("file `");
    Dos_ausgabe(Genannt_datei.Zeichen, Genannt_datei.Laenge);
    Dos_text("' ");
    Dos_text(Genannt_text);
    Dos_text("\r\n");
}

static void Bericht()
{
    if (Nummer == Kopf_vorhanden)
        Kopf_nennen();
    if (Nummer == Genannt_nummer && Genannt_text != nullptr)
        Genannt_nennen();
    Genannt_text = nullptr;
    char text[] = "Runtime error 000 at 0000:0000.\r\n";
    text[14] = (char)('0' + Nummer / 100);
    text[15] = (char)('0' + Nummer / 10 % 10);
    text[16] = (char)('0' + Nummer % 10);
    // The code lies in the first segment of the load image, the data behind it.
    Hex4(0, text + 21);
    Hex4(Adresse, text + 26);
    Dos_ausgabe(text, sizeof text - 1);
}

// Every end of a run comes here: the cause's report, then the targets get
// what they still buffer and the header its sizes, then a warning about the
// source goes below all that on the screen, and DOS gets its handlers back.
// A failed write-out is reported behind the cause and its number becomes
// the status, since only it tells that the target lacks samples the
// progress counted; a failed header is told, the status kept.
[[noreturn]] static void Ende(uint8_t status, bool mit_bericht)
{
    Im_ende = 1;
    if (mit_bericht)
        Bericht();
    Nummer = 0;
    Dateien_sichern();
    bool gescheitert = Nummer != 0;
    Adresse = Offset((const void *)Dateien_sichern);
    if (gescheitert) {
        Bericht();
        status = (uint8_t)Nummer;
    }
    Nummer = 0;
    if (F_out.offen)
        Kopf_nachtragen();
    if (Nummer != 0 && !gescheitert) {
        Adresse = Offset((const void *)Kopf_nachtragen);
        Bericht();
    }
    Warnung_zeigen();
    Vektoren_zurueck();
    asm volatile("int $0x21" : : "a"((uint16_t)(0x4C00 | status)));   // AH=4Ch: end with status
    __builtin_unreachable();
}

void Beenden(uint8_t status)
{
    Ende(status, false);
}

void Fehler_nummer(uint16_t nummer)
{
    if (Nummer == 0)
        Nummer = nummer;
}

void Fehler_dos(uint16_t code)
{
    // A critical error fails the request with DOS's code 83; its own code tells more.
    if (Kritischer_fehler != 0)
        code = 150 + (Kritischer_fehler & 0xFF);
    Kritischer_fehler = 0;
    Fehler_nummer(code);
}

void Fehler_genannt(uint16_t nummer, Text datei, const char *text)
{
    if (Nummer != 0)
        return;
    Genannt_nummer = nummer;
    Genannt_datei = datei;
    Genannt_text = text;
    Fehler_nummer(nummer);
}

bool Fehler_verwerfen()
{
    bool offen = Nummer != 0;
    Nummer = 0;
    Genannt_text = nullptr;
    return offen;
}

void Fehler_setzen(Fehlerart art, Text name)
{
    // A 32-bit size always fits the header's sizes.
    if (art == Fehler_selbe_datei)
        Fehler_nummer(5);
    if (art == Fehler_quelle_zu_ende)
        Fehler_nummer(100);
    if (art == Fehler_kopf_vorhanden && Nummer == 0) {
        Kopf_datei = name;
        Fehler_nummer(Kopf_vorhanden);
    }
}

__attribute__((noinline)) void Pruefen()
{
    if (Nummer == 0)
        return;
    Adresse = Offset(__builtin_return_address(0));
    Ende((uint8_t)Nummer, true);
}

void Lauf_beenden(int status)
{
    Ende((uint8_t)status, false);
}

// The line stays on the screen after the run; DOS has always ended here with 0.
void Lauf_abweisen(const char *)
{
    Ende(0, false);
}

void Strg_c_ende()
{
    Ende(255, false);
}

void Teilungsfehler(uint32_t stelle)
{
    Nummer = 200;
    Adresse = (uint16_t)stelle;
    Ende(200, true);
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
        Ende(255, false);
    }
    Koprozessor_einstellen();
    Bild_starten();
    Befehlszeile_lesen();
    Hauptteil();
    Lauf_beenden(0);
    __builtin_unreachable();
}
