// Calling BIOS and DOS services and reaching memory outside the program's
// data segment: all the program, and the test harness, need of the machine itself.
#ifndef KELVO_DIENSTE_H
#define KELVO_DIENSTE_H

#include <stdint.h>

// Registers handed to and from a BIOS or DOS service.
struct Register {
    uint16_t ax, bx, cx, dx, si, di;
};

// Calls interrupt N; true when the service returned with the carry flag clear.
// DS and ES stay the data segment, so pointers are plain offsets.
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

// The code's segment, which interrupt vectors name beside a function's offset.
inline uint16_t Segment_code()
{
    uint16_t cs;
    asm("movw %%cs, %0" : "=r"(cs));
    return cs;
}

// The data's segment, which far pointers handed to DOS name beside an offset.
inline uint16_t Segment_daten()
{
    uint16_t ds;
    asm("movw %%ds, %0" : "=r"(ds));
    return ds;
}

// Memory outside the data segment, through GS, which compiled code never uses.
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

inline void Fern_schreib(uint16_t segment, uint16_t offset, uint8_t wert)
{
    asm volatile("movw %w0, %%gs\n\tmovb %b2, %%gs:(%1)"
                 : : "r"(segment), "r"((uint32_t)offset), "q"(wert) : "memory");
}

inline void Fern_schreib16(uint16_t segment, uint16_t offset, uint16_t wert)
{
    asm volatile("movw %w0, %%gs\n\tmovw %w2, %%gs:(%1)"
                 : : "r"(segment), "r"((uint32_t)offset), "r"(wert) : "memory");
}

#endif
