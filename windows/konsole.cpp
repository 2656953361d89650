// The console of the Windows build: the lines go through the Win32 console
// API into the console the command was typed in, below the command, and stay
// there after the run. The progress text reaches the screen at most once a
// redraw period. Ctrl-C, Ctrl-Break and closing the console only raise a
// flag, acted on between writes, or while a paused console holds one up.
#include <windows.h>

#include "plattform.h"
#include "fenster.h"
#include "cp437.h"
#include "bote.h"

static bool Gestartet;
static HANDLE Konsole;           // null without a console: the run converts all the same
static ULONGLONG Gezeigt;        // when the progress text was last written
static volatile LONG Stoppart;   // 0 none, 1 Ctrl-C or Ctrl-Break, 2 close, logoff or shutdown
static LONG Genommen;            // the stop taken, its Stoppart
static int Oben = -1;            // the window's top row in the buffer when a row was last read

// The first stop is the one the run ends with, as on Linux. Runs in a
// thread of its own. Windows ends the process as soon as the handler
// returns from a close, logoff or shutdown, so that one waits for the main
// flow, which writes out the target and ends the process itself.
static BOOL WINAPI Bei_stopp(DWORD art)
{
    if (art == CTRL_C_EVENT || art == CTRL_BREAK_EVENT) {
        InterlockedCompareExchange(&Stoppart, 1, 0);
        Bote_stopp();
        return TRUE;
    }
    InterlockedCompareExchange(&Stoppart, 2, 0);
    Bote_stopp();
    Sleep(INFINITE);
    return TRUE;
}

static bool Ist_konsole(HANDLE h)
{
    return h != nullptr && h != INVALID_HANDLE_VALUE && Bote_modus(h);
}

// Standard output redirected into a file still leaves the lines on the
// console, as on DOS.
static void Starten()
{
    Gestartet = true;
    Bote_starten();
    SetConsoleCtrlHandler(Bei_stopp, TRUE);
    HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!Ist_konsole(h))
        h = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, 0, nullptr);
    Konsole = Ist_konsole(h) ? h : nullptr;
}

static void Ausgeben(const wchar_t *text, DWORD n)
{
    if (Konsole != nullptr)
        Bote_schreiben(Konsole, text, n);
}

static bool Lage(CONSOLE_SCREEN_BUFFER_INFO &info)
{
    return Konsole != nullptr && Bote_lage(Konsole, info);
}

// The cursor ends on a line of its own, so the next prompt does not stand
// behind the progress text.
static void Zeile_abschliessen()
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (Lage(info) && info.dwCursorPosition.X != 0)
        Ausgeben(L"\r\n", 2);
}

// A Ctrl-C, Ctrl-Break or close seen: taken once, and the converter finds
// it pending behind the operation under way.
static void Stopp_pruefen()
{
    if (Stoppart == 0 || Genommen != 0)
        return;
    Genommen = Stoppart;
    Stopp_setzen();
}

// Every console operation begins here: the console starts with the first one,
// and a stop is taken up.
static void Anfang()
{
    if (!Gestartet)
        Starten();
    Stopp_pruefen();
}

// Once a stop is taken the operation under way writes nothing more.
void Kon_schreib(const char *zeichen, T_laenge n)
{
    Anfang();
    if (Stopp_offen())
        return;
    wchar_t breit[256];
    while (n > 0) {
        DWORD k = 0;
        for (; k < 256 && k < n; ++k)
            breit[k] = (wchar_t)Unicode_aus_cp437((unsigned char)zeichen[k]);
        Ausgeben(breit, k);
        zeichen += k;
        n -= k;
    }
}

// A line end moves down without clearing the rest of the row, as a text screen does.
void Kon_zeilenende()
{
    Anfang();
    if (Stopp_offen())
        return;
    Ausgeben(L"\r\n", 2);
}

T_byte Kon_spalte()
{
    Anfang();
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!Lage(info))
        return 1;
    return (T_byte)(info.dwCursorPosition.X + 1);
}

// Rows count in the window, whose top may lie thousands of rows down the
// buffer. A row read stays the same line of text when the user scrolls the
// window meanwhile: moves count from the window's top as it was then.
T_byte Kon_zeile()
{
    Anfang();
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!Lage(info))
        return 1;
    Oben = info.srWindow.Top;
    return (T_byte)(info.dwCursorPosition.Y - info.srWindow.Top + 1);
}

void Kon_gehe(T_byte spalte, T_byte zeile)
{
    Anfang();
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (Stopp_offen() || !Lage(info))
        return;
    int oben = Oben >= 0 ? Oben : info.srWindow.Top;
    int breite = info.srWindow.Right - info.srWindow.Left + 1;
    int hoehe = info.srWindow.Bottom - info.srWindow.Top + 1;
    if (spalte < 1 || spalte > breite || zeile < 1 || zeile > hoehe || oben + zeile > info.dwSize.Y)
        return;
    COORD stelle = {(SHORT)(info.srWindow.Left + spalte - 1), (SHORT)(oben + zeile - 1)};
    Bote_gehe(Konsole, stelle);
}

// The progress text reaches the screen at most once a redraw period.
bool Kon_stand_gemerkt()
{
    Stopp_pruefen();
    ULONGLONG jetzt = GetTickCount64();
    if (jetzt - Gezeigt < Auffrischen_ms)
        return false;
    Gezeigt = jetzt;
    return true;
}

void Vor_dem_warten()
{
    Stopp_pruefen();
}

bool Schliessen_verlangt()
{
    return Stoppart == 2;
}

void Kon_verlassen(bool gestoppt)
{
    if (!Gestartet)
        return;
    if (gestoppt && Genommen == 1)
        Ausgeben(L"^C", 2);
    Zeile_abschliessen();
    Konsole = nullptr;
}
