// The screen driver: text goes straight into video memory at the BIOS cursor,
// in the attribute found there at the start; nothing is cleared. The cursor
// is kept here and handed to the BIOS data area and the CRTC after each
// write, without BIOS calls: the progress text is written thousands of times.
#include "dos.h"
#include "plattform.h"

extern "C" volatile uint8_t Strg_pause;

static uint16_t Segment;        // text video memory
static uint16_t Seitenanfang;   // offset of the shown page in it
static uint8_t Seite;
static uint8_t Spalten, Zeilen;
static uint8_t Attribut;
static uint16_t Crtc;           // index port of the CRT controller

struct Stelle {
    uint8_t x, y;               // from 0
};

static Stelle Zeiger;           // the cursor
// The cursor the CRTC holds as this driver set it; 0FFFFh where the BIOS
// may have moved it since. A port write costs DOSBox time of its own.
static uint16_t Crtc_stelle = 0xFFFF;

// Inline: the cursor is set twice at every progress checkpoint.
static inline __attribute__((always_inline)) uint16_t Zelle(Stelle s)
{
    return (uint16_t)(Seitenanfang + (s.y * Spalten + s.x) * 2);
}

static void Crtc_setzen(uint8_t register_, uint8_t wert)
{
    asm volatile("outw %w0, %w1" : : "a"((uint16_t)(wert << 8 | register_)), "d"(Crtc));
}

// As INT 10h AH=02h does it: the page's cursor at 0040:0050 + 2 x page,
// column then row, and the CRTC's registers 0Eh/0Fh, which count characters
// from the start of video memory.
static void Cursor_setzen(Stelle s)
{
    Zeiger = s;
    Fern_schreib16(0x40, (uint16_t)(0x50 + 2 * Seite), (uint16_t)(s.y << 8 | s.x));
    uint16_t stelle = (uint16_t)(Zelle(s) / 2);
    if (stelle == Crtc_stelle)
        return;
    Crtc_stelle = stelle;
    Crtc_setzen(0x0E, (uint8_t)(stelle >> 8));
    Crtc_setzen(0x0F, (uint8_t)stelle);
}

static void Videomodus(uint8_t &modus)
{
    Register r = {0x0F00, 0, 0, 0, 0, 0};   // INT 10h AH=0Fh: AL mode, AH columns, BH page
    Int<0x10>(r);
    modus = (uint8_t)r.ax;
    Spalten = (uint8_t)(r.ax >> 8);
    Seite = (uint8_t)(r.bx >> 8);
}

static uint8_t Zeilenzahl()
{
    // INT 10h AH=12h BL=10h answers only on an EGA or VGA BIOS, which changes BL;
    // only those keep the row count, less one, at 0040:0084.
    Register r = {0x1200, 0x0010, 0, 0, 0, 0};
    Int<0x10>(r);
    if ((r.bx & 0xFF) == 0x10)
        return 25;
    return (uint8_t)(Fern_lies(0x40, 0x84) + 1);
}

static Stelle Bios_cursor()
{
    Crtc_stelle = 0xFFFF;
    Register r = {0x0300, (uint16_t)(Seite << 8), 0, 0, 0, 0};  // INT 10h AH=03h: cursor of page BH
    Int<0x10>(r);
    return Stelle{(uint8_t)r.dx, (uint8_t)(r.dx >> 8)};
}

void Bild_starten()
{
    uint8_t modus;
    Videomodus(modus);
    // Modes 0 to 3 are colour text, 7 monochrome text; any other is graphics.
    if (modus > 3 && modus != 7) {
        Register r = {0x0003, 0, 0, 0, 0, 0};   // INT 10h AH=00h: set mode 3, 80x25 colour text
        Int<0x10>(r);
        Videomodus(modus);
    }
    // Mode 7 (monochrome) keeps its text at B000h, every colour text mode at B800h.
    Segment = modus == 7 ? 0xB000 : 0xB800;
    // 0040:004E: offset of the shown page within video memory.
    Seitenanfang = Fern_lies16(0x40, 0x4E);
    Zeilen = Zeilenzahl();
    // 0040:0063: the CRTC's port, 3D4h for colour, 3B4h for monochrome.
    Crtc = Fern_lies16(0x40, 0x63);
    Zeiger = Bios_cursor();
    // Bit 7 of an attribute makes the character blink; the text should not.
    Attribut = (uint8_t)((Fern_lies16(Segment, Zelle(Zeiger)) >> 8) & 0x7F);
    Hook_setzen(0x1B);
}

static void Neue_zeile(Stelle &s)
{
    s.x = 0;
    if (s.y + 1 < Zeilen) {
        ++s.y;
        return;
    }
    // INT 10h AH=06h AL=1: the whole window one row up, the new row blank in BH.
    Register r = {0x0601, (uint16_t)(Attribut << 8), 0,
                  (uint16_t)((Zeilen - 1) << 8 | (Spalten - 1)), 0, 0};
    Int<0x10>(r);
    Crtc_stelle = 0xFFFF;
}

// Characters that stay within the row and end no line, as the progress
// text does, go cell after cell; the segment register is set once.
static T_laenge Zellen(const char *zeichen, T_laenge n, Stelle &s)
{
    T_laenge platz = (T_laenge)(Spalten - 1 - s.x), k = 0;
    if (n < platz)
        platz = n;
    uint16_t zelle = Zelle(s), attribut = (uint16_t)(Attribut << 8);
    asm volatile("movw %w0, %%gs" : : "r"(Segment));
    for (; k < platz && (uint8_t)zeichen[k] > '\r'; ++k, zelle += 2)
        asm volatile("movw %w1, %%gs:(%0)"
                     : : "r"((uint32_t)zelle), "r"((uint16_t)(attribut | (uint8_t)zeichen[k])) : "memory");
    s.x = (uint8_t)(s.x + k);
    return k;
}

static void Ausgeben(const char *zeichen, T_laenge n)
{
    Stelle s = Zeiger;
    T_laenge vorn = Zellen(zeichen, n, s);
    zeichen += vorn;
    n = (T_laenge)(n - vorn);
    uint16_t zelle = Zelle(s);
    for (T_laenge k = 0; k < n; ++k) {
        uint8_t z = (uint8_t)zeichen[k];
        if (z == '\r') {
            s.x = 0;
        } else if (z == '\n') {
            uint8_t x = s.x;
            Neue_zeile(s);
            s.x = x;
        } else {
            Fern_schreib16(Segment, zelle, (uint16_t)(Attribut << 8 | z));
            zelle += 2;
            if (++s.x != Spalten)
                continue;
            Neue_zeile(s);
        }
        zelle = Zelle(s);
    }
    Cursor_setzen(s);
}

// DOSBox's DOS looks for Ctrl-C at no file request, so the key waits in the
// keyboard buffer: INT 16h AH=01h shows the first key (ZF clear, AL its
// character, 03h for Ctrl-C), AH=00h takes it.
static bool Strg_c_wartet()
{
    uint16_t taste;
    bool keine;
    asm volatile("int $0x16\n\tsetz %1" : "=a"(taste), "=qm"(keine) : "a"((uint16_t)0x0100) : "cc");
    if (keine || (taste & 0xFF) != 0x03)
        return false;
    asm volatile("int $0x16" : "=a"(taste) : "a"((uint16_t)0x0000) : "cc");
    return true;
}

// The stop taken here writes "^C" as the run leaves the screen.
static bool Pause_genommen;
static bool Verlassen;

// Ctrl-Break, and a Ctrl-C that DOS left in the keyboard buffer, are taken
// here, between writes, never inside the BIOS hook; the converter finds the
// stop pending behind the write.
static void Pause_pruefen()
{
    if (Verlassen || (!Strg_pause && !Strg_c_wartet()))
        return;
    Strg_pause = 0;
    // 0040:001A and 0040:001C: head and tail of the BIOS keyboard buffer;
    // equal, they leave no key waiting. Bit 7 of 0040:0071, the BIOS's break
    // flag, would be a break still pending for DOS after the run.
    asm volatile("cli");
    Fern_schreib16(0x40, 0x1A, Fern_lies16(0x40, 0x1C));
    Fern_schreib(0x40, 0x71, Fern_lies(0x40, 0x71) & 0x7F);
    asm volatile("sti");
    if (Stopp_setzen())
        Pause_genommen = true;
}

void Kon_verlassen(bool gestoppt)
{
    Verlassen = true;
    if (gestoppt && Pause_genommen)
        Ausgeben("^C\r\n", 4);
}

void Kon_schreib(const char *zeichen, T_laenge n)
{
    Ausgeben(zeichen, n);
    Pause_pruefen();
}

void Kon_zeilenende()
{
    Kon_schreib("\r\n", 2);
}

// The help and the look go to the screen as the console's lines do; the
// screen shows code page 437 as it is.
void Text_schreiben(const char *zeichen, T_laenge n)
{
    Kon_schreib(zeichen, n);
}

void Text_zeilenende()
{
    Kon_zeilenende();
}

void Name_schreiben(Text name)
{
    Kon_schreib(name.Zeichen, name.Laenge);
}

// A DOS name holds nothing that COMMAND.COM would take apart.
bool Name_als_wort(Text name, void (*aus)(const char *text, T_laenge n))
{
    aus(name.Zeichen, name.Laenge);
    return true;
}

static bool Warnung_begonnen;

// DOS writes a run-time error report through the BIOS, which moves its
// cursor past the driver's; the warning goes on a line of its own below.
void Warnung_aus(const char *zeichen, T_laenge n)
{
    if (!Warnung_begonnen) {
        Warnung_begonnen = true;
        Zeiger = Bios_cursor();
        if (Zeiger.x != 0)
            Ausgeben("\r\n", 2);
    }
    Ausgeben(zeichen, n);
}

void Warnung_zeilenende()
{
    Ausgeben("\r\n", 2);
}

T_byte Kon_spalte()
{
    return (T_byte)(Zeiger.x + 1);
}

T_byte Kon_zeile()
{
    return (T_byte)(Zeiger.y + 1);
}

// The cursor is handed to the BIOS and the CRTC by the write that follows,
// as every move here is followed by one (the progress text's, the count's).
void Kon_gehe(T_byte spalte, T_byte zeile)
{
    if (spalte < 1 || spalte > Spalten || zeile < 1 || zeile > Zeilen)
        return;
    Zeiger = Stelle{(uint8_t)(spalte - 1), (uint8_t)(zeile - 1)};
}

// Writing into video memory costs next to nothing, so every progress text is shown.
bool Kon_stand_gemerkt()
{
    return true;
}
