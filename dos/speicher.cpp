// The two library routines that the compiler calls for block copies and fills.
#include <stddef.h>

// All data lies in the one segment that DS and ES both hold, so the string
// instructions with 16-bit addresses reach every byte of it.
extern "C" void *memcpy(void *ziel, const void *quelle, size_t n)
{
    void *z = ziel;
    asm volatile("rep movsb" : "+D"(z), "+S"(quelle), "+c"(n) : : "memory");
    return ziel;
}

extern "C" void *memset(void *ziel, int wert, size_t n)
{
    void *z = ziel;
    asm volatile("rep stosb" : "+D"(z), "+c"(n) : "a"(wert) : "memory");
    return ziel;
}
