#include "kelvo.h"

// A few bytes into a file's write buffer, across a write-out where it fills.
void Bytes_schreiben(Datei &f, const T_byte *bytes, T_laenge n)
{
    while (n > 0) {
        T_laenge platz;
        T_byte *ziel = Dat_schreibfenster(f, platz);
        if (platz == 0)
            return;
        T_laenge teil = n < platz ? n : platz;
        for (T_laenge k = 0; k < teil; ++k)
            ziel[k] = bytes[k];
        Dat_geschrieben(f, teil);
        bytes += teil;
        n -= teil;
    }
}
