// Code page 437 as the Linux and Windows builds write it in UTF-8 (the help,
// the look, a rejected command line), and as a terminal without it shows it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cp437.h"
#include "zeichensatz.h"

namespace {

// Code page 437 from 0x80 to 0xFF, as its chart shows it.
const char Cp437_chart[] =
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    "áíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    "αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";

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
    char out[3];
    return std::string(out, size_t(Utf8_aus_cp437(byte, out)));
}

TEST(Utf8AusCp437, EveryByteIsItsCharacterOnTheChart)
{
    std::vector<std::string> chart = characters(Cp437_chart);
    ASSERT_EQ(chart.size(), 0x80u);
    for (int b = 0; b < 0x80; ++b)
        EXPECT_EQ(utf8((unsigned char)b), std::string(1, (char)b)) << b;
    for (int b = 0x80; b <= 0xFF; ++b)
        EXPECT_EQ(utf8((unsigned char)b), chart[size_t(b - 0x80)]) << std::hex << b;
}

// A terminal without code page 437 gets an ASCII letter for each byte.
TEST(Grundbuchstabe, AccentedLettersBecomeTheirBaseLetters)
{
    const struct {
        unsigned char byte;
        char shown;
    } rows[] = {{'a', 'a'}, {0x81, 'u'}, {0x8E, 'A'}, {0x99, 'O'}, {0xA4, 'n'},
                {0x9E, '?'}, {0xB0, '?'}, {0xE1, '?'}, {0xFF, '?'}};
    for (const auto &r : rows)
        EXPECT_EQ(Grundbuchstabe(r.byte), r.shown) << std::hex << int(r.byte);
}

}  // namespace
