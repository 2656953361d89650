// What headerless samples most likely are: the width, byte order and channel
// count under which they read as sound rather than noise, and how sure that is.
#ifndef KELVO_BEFUND_H
#define KELVO_BEFUND_H

#include "kelvo.h"

// The ways the bytes can be read: 16 or 24 bits, big- or little-endian.
enum Lesart { Lesart_16_gross, Lesart_16_klein, Lesart_24_gross, Lesart_24_klein, Lesarten };

// A bounded look: this many blocks spread over the file, each a whole number
// of frames of 2, 3, 4 and 6 bytes and starting where such frames start.
static const T_laenge Bloecke = 48;
static const T_laenge Blocklaenge = 504;

enum Grund { Entschieden, Zu_wenig, Stille, Rauschen, Mehrdeutig };
enum Sicherheit { Unsicher, Wahrscheinlich, Sicher };

struct Befund {
    Grund grund;
    Sicherheit sicherheit;
    Lesart lesart;
    T_byte kanaele;
};

// Levels of each block under each reading, 0 (silent) to 4 (near full scale),
// for the picture.
extern T_byte Pegel[Lesarten][Bloecke];
extern T_laenge Pegelbloecke;

// The blocks one by one, in the file's order, as the look reads them or as
// the conversion passes them: each up to Blocklaenge bytes, only the last
// one shorter.
void Befund_anfangen();
void Befund_block(const T_byte *block, T_laenge n);
Befund Befund_schliessen();

// The two halves of every frame of the last verdict's reading are the same:
// mono with every sample doubled reads so too, and stereo says nothing
// against mono at twice the rate.
bool Kanaele_doppelt();

// daten holds the blocks one behind the other, n bytes in all; the last
// block may be short.
Befund Befund_bilden(const T_byte *daten, T_laenge n);

T_byte Lesart_bits(Lesart l);
bool Lesart_klein(Lesart l);
Lesart Andere_reihenfolge(Lesart l);

#endif
