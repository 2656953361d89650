// The progress text: six characters, two decimals, rounding with carry; for
// a source of no size the count in the form of the final count.
#include <gtest/gtest.h>
#include <string>

#include "kelvo.h"

namespace {

std::string Text_fuer(T_bytes stand, T_bytes ziel)
{
    char text[64];
    T_laenge n = Prozent_text(stand, ziel, text);
    return std::string(text, n);
}

struct Fall {
    T_bytes stand, ziel;
    const char *text;
};

TEST(Prozent, TextForCountAndSize)
{
    const Fall faelle[] = {
        {4096, 8192, " 50.00 %"},
        {4096, 12288, " 33.33 %"},
        {8192, 12288, " 66.67 %"},
        {40960, 1000000, "  4.10 %"},
        {4096, 10000000, "  0.04 %"},
        {4096, 4096, "100.00 %"},
        {4096, 0, "4096 byte"},
        {12288, 0, "12288 byte"},
        {5000000000LL, 0, "5000000000 byte"},
        {0, 4096, "  0.00 %"},
        {1, 3, " 33.33 %"},
        {1, 30000, "  0.00 %"},    // 0.00333...: below half of the last place
        {1, 200, "  0.50 %"},
        {1, 199, "  0.50 %"},      // 0.50251... rounds down
        {2, 399, "  0.50 %"},
        {99996, 100000, "100.00 %"},   // 99.996: the carry runs through the point
        {99994, 100000, " 99.99 %"},
        {4096, 4097, " 99.98 %"},
        {12288, 8192, "150.00 %"},     // a source that grew: the field widens
        {1000000, 1000, "100000.00 %"},
        {4294967296LL, 4294967297LL, "100.00 %"},
        {3000000000LL, 6000000000LL, " 50.00 %"},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(Text_fuer(f.stand, f.ziel), f.text) << f.stand << " / " << f.ziel;
}

// The text of a count that grows checkpoint by checkpoint, made in integers
// from the one before, is the long double's text at every step: up to the
// size and past it, at exact halves of the last place, after a jump, and on
// a new run whose count starts again.
struct Lauf {
    T_bytes ziel, schritt, bis;
};

TEST(Prozent, GrowingCountGivesTheSameText)
{
    const Lauf laeufe[] = {
        {8388608, 4096, 8388608 + 3 * 4096},   // 8 MiB: 1/32 of it is 3.125 %, an exact half
        {8388608 / 3 * 3, 12288, 8388608},     // 24 bits
        {20000, 1, 60},                        // every other count an exact half: 0.005 %
        {200, 1, 420},                         // a source that grew to twice its size
        {99999, 7, 99999 + 70},
        {1000003, 86016, 1000003},             // 7 channels of 24 bits
        {2147483647, 21474836, 2147483647},    // the largest DOS size, in long steps
        {2147483647, 400000, 2000000},         // steps beyond 31 bits times 10000
        {3000000000LL, 1500000000LL, 3000000000LL},   // past 32 bits, as Linux counts
        {12288, 4096, 12288},
        {4097, 4096, 8192},
    };
    for (const Lauf &l : laeufe)
        for (T_bytes stand = l.schritt; stand <= l.bis; stand += l.schritt) {
            char folgend[64], text[64];
            T_laenge n = Prozent_folgend(stand, l.ziel, folgend);
            T_laenge m = Prozent_text(stand, l.ziel, text);
            ASSERT_EQ(std::string(folgend, n), std::string(text, m)) << stand << " / " << l.ziel;
        }
}

}  // namespace
