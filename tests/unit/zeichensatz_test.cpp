// The code page 437 letters as standard error writes them in a UTF-8 locale,
// checked against the C library's own CP437 table.
#include <iconv.h>

#include <string>

#include <gtest/gtest.h>

#include "zeichensatz.h"

namespace {

std::string from_cp437(unsigned char byte)
{
    iconv_t cd = iconv_open("UTF-8", "CP437");
    EXPECT_NE(cd, (iconv_t)-1);
    char in[1] = {(char)byte}, out[8];
    char *ip = in, *op = out;
    size_t il = 1, ol = sizeof out;
    iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    return std::string(out, size_t(op - out));
}

std::string utf8(unsigned char byte)
{
    char out[2];
    return std::string(out, size_t(Utf8_zeichen(byte, out)));
}

TEST(Utf8Zeichen, AccentedLettersAreTheirCp437Letters)
{
    // 0x80 to 0xA5 but the peseta and florin signs, which lie outside ISO 8859-1.
    for (int b = 0x80; b <= 0xA5; ++b) {
        SCOPED_TRACE(b);
        if (b == 0x9E || b == 0x9F)
            EXPECT_EQ(utf8((unsigned char)b), std::string(1, Grundbuchstabe((unsigned char)b)));
        else
            EXPECT_EQ(utf8((unsigned char)b), from_cp437((unsigned char)b));
    }
    EXPECT_EQ(utf8(0x81), "ü");
}

TEST(Utf8Zeichen, OtherBytesAreAsTheConsoleShowsThem)
{
    for (int b = 0; b < 0x80; ++b)
        EXPECT_EQ(utf8((unsigned char)b), std::string(1, (char)b));
    for (int b = 0xA6; b <= 0xFF; ++b)
        EXPECT_EQ(utf8((unsigned char)b), "?");
}

}  // namespace
