// A console window of kelvo.exe's own (a double-click, a file dropped onto
// it) closes with the run and takes every line along unread: such a run
// ends by waiting for a key. One started from cmd or PowerShell shares its
// console with the shell and never waits.
#include <windows.h>

#include "plattform.h"
#include "fenster.h"
#include "bote.h"

static const wchar_t Bitte[] = L"weiter mit einer taste ...";

// Standard input from a file or pipe means a script runs it, even in a
// console of its own.
static bool Eigenes_fenster(HANDLE ein)
{
    DWORD liste[2], modus;
    return GetConsoleProcessList(liste, 2) == 1 && GetConsoleMode(ein, &modus);
}

// Shift, Ctrl, Alt and the lock keys alone are no answer, as with pause.
static bool Taste(const INPUT_RECORD &r)
{
    if (r.EventType != KEY_EVENT || !r.Event.KeyEvent.bKeyDown)
        return false;
    switch (r.Event.KeyEvent.wVirtualKeyCode) {
    case VK_SHIFT: case VK_CONTROL: case VK_MENU: case VK_CAPITAL: case VK_NUMLOCK:
    case VK_SCROLL: case VK_LWIN: case VK_RWIN:
        return false;
    }
    return true;
}

// Keys typed while the run went on are not the answer; Ctrl-C is read as a
// key like any other. The line ends after the key, so what comes next starts
// a line of its own.
static void Warten(HANDLE ein, HANDLE aus)
{
    CONSOLE_SCREEN_BUFFER_INFO info;
    DWORD n, modus;
    if (GetConsoleScreenBufferInfo(aus, &info) && info.dwCursorPosition.X != 0)
        WriteConsoleW(aus, L"\r\n", 2, &n, nullptr);
    WriteConsoleW(aus, Bitte, (DWORD)(sizeof Bitte / sizeof *Bitte - 1), &n, nullptr);
    GetConsoleMode(ein, &modus);
    SetConsoleMode(ein, modus & ~(DWORD)(ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
    FlushConsoleInputBuffer(ein);
    while (!Schliessen_verlangt()) {
        DWORD bereit = WaitForSingleObject(ein, Auffrischen_ms);
        if (bereit == WAIT_TIMEOUT)
            continue;
        INPUT_RECORD r;
        DWORD k = 0;
        if (bereit != WAIT_OBJECT_0 || !ReadConsoleInputW(ein, &r, 1, &k) || (k == 1 && Taste(r)))
            break;
    }
    SetConsoleMode(ein, modus);
    WriteConsoleW(aus, L"\r\n", 2, &n, nullptr);
}

// Closing the window ends the wait at once: Windows allows only moments. A
// console that a stop found held up would hold the question up as well.
void Auf_taste_warten()
{
    HANDLE ein = GetStdHandle(STD_INPUT_HANDLE);
    if (Schliessen_verlangt() || Konsole_aufgegeben() || !Eigenes_fenster(ein))
        return;
    HANDLE aus = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
    if (aus == INVALID_HANDLE_VALUE)
        return;
    Warten(ein, aus);
    CloseHandle(aus);
}
