// The code page 437 letters as standard error writes them in a UTF-8 locale.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zeichensatz.h"

namespace {

// Code page 437 from 0x80 to 0xA5, as its chart shows the letters.
const char Cp437_chart[] = "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑ";

std::vector<std::string> characters(const std::string &utf8)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if ((utf8[i] & 0xC0) == 0x80)
            out.back() += utf8[i];
        else
            out.emplace_back(1, utf8[i]);
    }
    return out;
}

std::string utf8(unsigned char byte)
{
    char out[2];
    return std::string(out, size_t(Utf8_zeichen(byte, out)));
}

TEST(Utf8Zeichen, AccentedLettersAreTheirCp437Letters)
{
    std::vector<std::string> chart = characters(Cp437_chart);
    ASSERT_EQ(chart.size(), 0xA6u - 0x80u);
    for (int b = 0x80; b <= 0xA5; ++b) {
        SCOPED_TRACE(b);
        // The peseta and florin signs lie outside ISO 8859-1: the console's letter.
        if (b == 0x9E || b == 0x9F)
            EXPECT_EQ(utf8((unsigned char)b), std::string(1, Grundbuchstabe((unsigned char)b)));
        else
            EXPECT_EQ(utf8((unsigned char)b), chart[size_t(b - 0x80)]);
    }
}

TEST(Utf8Zeichen, OtherBytesAreAsTheConsoleShowsThem)
{
    for (int b = 0; b < 0x80; ++b)
        EXPECT_EQ(utf8((unsigned char)b), std::string(1, (char)b));
    for (int b = 0xA6; b <= 0xFF; ++b)
        EXPECT_EQ(utf8((unsigned char)b), "?");
}

}  // namespace
