// What the pieces of the DOS platform layer ask of each other.
#ifndef KELVO_DOS_H
#define KELVO_DOS_H

#include "plattform.h"

// Registers handed to and from a BIOS or DOS service.
struct Register {
    uint16_t ax, bx, cx, dx, si, di;
};

// Calls interrupt N; true when the service returned with the carry flag clear.
// DS and ES stay the program's segment, so pointers are plain offsets.
template <int N>
inline bool Int(Register &r)
{
    bool fehler;
    asm volatile("int %[n]\n\tsetc %[f]"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di),
                   [f] "=qm"(fehler)
                 : [n] "i"(N)
                 : "memory", "cc");
    return !fehler;
}

inline uint16_t Offset(const void *p)
{
    return (uint16_t)(uintptr_t)p;
}

// Memory outside the program's segment, through GS, which compiled code never uses.
inline uint8_t Fern_lies(uint16_t segment, uint16_t offset)
{
    uint8_t wert;
    asm volatile("movw %w1, %%gs\n\tmovb %%gs:(%2), %0"
                 : "=q"(wert) : "r"(segment), "r"((uint32_t)offset) : "memory");
    return wert;
}

inline uint16_t Fern_lies16(uint16_t segment, uint16_t offset)
{
    uint16_t wert;
    asm volatile("movw %w1, %%gs\n\tmovw %%gs:(%2), %0"
                 : "=r"(wert) : "r"(segment), "r"((uint32_t)offset) : "memory");
    return wert;
}

inline void Fern_schreib16(uint16_t segment, uint16_t offset, uint16_t wert)
{
    asm volatile("movw %w0, %%gs\n\tmovw %w2, %%gs:(%1)"
                 : : "r"(segment), "r"((uint32_t)offset), "r"(wert) : "memory");
}

extern "C" uint16_t Psp_segment;   // set by the start-up code

// Run-time support (laufzeit.cpp).
void Fehler_nummer(uint16_t nummer);   // leave a run-time error pending; the first one counts
void Fehler_dos(uint16_t code);        // the same from a failed DOS request
[[noreturn]] void Beenden(uint8_t status);
void Hook_setzen(uint8_t nummer);      // put one of the program's interrupt handlers in place

// The other pieces, in the order the start-up calls them.
bool Koprozessor_da();
void Koprozessor_einstellen();
void Bild_starten();
void Befehlszeile_lesen();
void Dateien_sichern();                // write out what every good target still buffers

#endif
