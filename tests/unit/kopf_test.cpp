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
        {16, 11000, 4097,
         "52 49 46 46 25 10 00 00 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 01 00 "
         "F8 2A 00 00 F0 55 00 00 02 00 10 00 64 61 74 61 01 10 00 00"},
        // The largest source whose RIFF size still fits 32 bits.
        {24, 44100, 4294967259LL,
         "52 49 46 46 FF FF FF FF 57 41 56 45 66 6D 74 20 10 00 00 00 01 00 01 00 "
         "44 AC 00 00 CC 04 02 00 03 00 18 00 64 61 74 61 DB FF FF FF"},
    };
    for (const Fall &f : faelle) {
        Bitrate = f.bitrate;
        Samprate = f.samprate;
        Ziel = f.ziel;
        T_byte kopf[44];
        Kopf_fuellen(kopf);
        EXPECT_EQ(Hex(kopf, 44), f.hex) << f.bitrate << " bit, " << f.samprate << " Hz, " << f.ziel;
    }
}

}  // namespace
