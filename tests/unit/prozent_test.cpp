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

}  // namespace
