// The 44-byte WAVE header, byte for byte.
#include <gtest/gtest.h>
#include <string>

#include "kelvo.h"

namespace {

std::string Hex(const T_byte *b, int n)
{
    static const char ziffern[] = "0123456789ABCDEF";
    std::string s;
    for (int k = 0; k < n; ++k) {
        if (k)
            s += ' ';
        s += ziffern[b[k] >> 4];
        s += ziffern[b[k] & 15];
    }
    return s;
}

struct Fall {
    T_bitrate bitrate;
    T_samprate samprate;
    T_bytes ziel;
    const char *hex;
    T_byte kanaele = 1;
};

TEST(Kopf, BytesForWidthRateAndSize)
{
    const Fall faelle[] = {
        {16, 96000, 1000000,
         "52 49 46 46 64 42 0F 00 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 01 00 "
         "00 77 01 00 00 EE 02 00 02 00 10 00 64 61 74 61 40 42 0F 00"},
        {24, 96000, 0,
         "52 49 46 46 24 00 00 00 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 01 00 "
         "00 77 01 00 00 65 04 00 03 00 18 00 64 61 74 61 00 00 00 00"},
        // A source that ends inside a frame: the whole frames before it.
        {16, 11000, 4097,
         "52 49 46 46 24 10 00 00 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 01 00 "
         "F8 2A 00 00 F0 55 00 00 02 00 10 00 64 61 74 61 00 10 00 00"},
        {24, 44100, 20000000,
         "52 49 46 46 22 2D 31 01 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 02 00 "
         "44 AC 00 00 98 09 04 00 06 00 18 00 64 61 74 61 FE 2C 31 01",
         2},
        {16, 48000, 30010,
         "52 49 46 46 54 75 00 00 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 06 00 "
         "80 BB 00 00 00 CA 08 00 0C 00 10 00 64 61 74 61 30 75 00 00",
         6},
        // The bounds of the rate; eight 24-bit channels at the highest make
        // the largest byte rate, 18432000.
        {16, 1000, 2,
         "52 49 46 46 26 00 00 00 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 01 00 "
         "E8 03 00 00 D0 07 00 00 02 00 10 00 64 61 74 61 02 00 00 00"},
        {24, 768000, 24,
         "52 49 46 46 3C 00 00 00 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 08 00 "
         "00 B8 0B 00 00 40 19 01 18 00 18 00 64 61 74 61 18 00 00 00",
         8},
        // The largest source whose RIFF size still fits 32 bits.
        {24, 44100, 4294967259LL,
         "52 49 46 46 FF FF FF FF 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 01 00 "
         "44 AC 00 00 CC 04 02 00 03 00 18 00 64 61 74 61 DB FF FF FF"},
    };
    for (const Fall &f : faelle) {
        Bitrate = f.bitrate;
        Samprate = f.samprate;
        Ziel = f.ziel;
        Kanaele = f.kanaele;
        T_byte kopf[44];
        Kopf_fuellen(kopf, Ziel - Ziel % (T_bytes)Rahmenbreite());
        EXPECT_EQ(Hex(kopf, 44), f.hex) << f.bitrate << " bit, " << f.samprate << " Hz, " << f.ziel;
    }
    Kanaele = 1;
}

// The data size the header states at the end of a run, from the target's
// length: whole samples behind the 44 header bytes, never more than the
// header's 32-bit sizes hold, never wrapped round.
struct Laenge {
    T_bitrate bitrate;
    T_bytes laenge;
    T_bytes daten;
};

TEST(Kopf, DataSizeForTargetLength)
{
    const Laenge faelle[] = {
        {16, 0, 0},
        {16, 44, 0},
        {16, 45, 0},
        {16, 46, 2},
        {24, 44 + 200000, 199998},
        {16, 44 + 200000, 200000},
        {24, 44 + 7, 6},
        {16, 44 + 4294967258LL, 4294967258LL},
        {16, 44 + 4294967259LL, 4294967258LL},
        {24, 44 + 4294967259LL, 4294967259LL},
        {24, 44 + 4294967262LL, 4294967259LL},
        {16, 44 + 4294967296LL + 1000, 4294967258LL},
        {24, 44 + 6000000000LL, 4294967259LL},
    };
    for (const Laenge &f : faelle) {
        Bitrate = f.bitrate;
        EXPECT_EQ(Kopf_datengroesse(f.laenge), f.daten) << f.bitrate << " bit, " << f.laenge;
    }
}

}  // namespace
