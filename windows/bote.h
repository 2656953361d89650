// The console's calls, made by a thread of their own (bote.cpp). Each gives
// false, without waiting, once a stop has left a call held up by the console.
#ifndef KELVO_BOTE_H
#define KELVO_BOTE_H

#include <windows.h>

void Bote_starten();          // with the console, before a stop can come
void Bote_stopp();            // from the stop's thread: a held-up call is left
bool Konsole_aufgegeben();    // a call was left held up: nothing more goes to the console

bool Bote_modus(HANDLE h);    // whether h is a console
bool Bote_lage(HANDLE h, CONSOLE_SCREEN_BUFFER_INFO &info);
bool Bote_gehe(HANDLE h, COORD stelle);
bool Bote_schreiben(HANDLE h, const wchar_t *text, DWORD n);

#endif
