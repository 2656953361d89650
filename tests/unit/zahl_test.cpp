// Number conversion of the width and rate arguments: the value each variable
// keeps and the position Z reports.
#include <gtest/gtest.h>
#include <string>

#include "kelvo.h"

namespace {

struct Fall {
    std::string text;
    uint64_t wert;   // the full 64-bit result
    int32_t z;
};

T_zahl Wandeln(const std::string &s, T_zahl (*wandeln)(Text) = Zahl_wandeln)
{
    Text t = {s.data(), s.size()};
    Z = -99;
    return wandeln(t);
}

TEST(Zahl, AcceptedTextsGiveTheirValueAndZeroPosition)
{
    const Fall faelle[] = {
        {"16", 16, 0},
        {"24", 24, 0},
        {"+16", 16, 0},
        {"016", 16, 0},
        {"   16", 16, 0},
        {"\t\n 16", 16, 0},
        {"16\n", 16, 0},             // a line feed right behind the digits ends the line
        {"-16", 0ull - 16, 0},       // two's complement of the 64-bit value
        {"0", 0, 0},
        {"96000", 96000, 0},
        {"4294967312", 4294967312ull, 0},
        {"18446744073709551616", 0, 0},  // 2^64 wraps to 0, unnoticed
        {"18446744073709551632", 16, 0},
    };
    for (const Fall &f : faelle) {
        EXPECT_EQ(Wandeln(f.text), f.wert) << '"' << f.text << '"';
        EXPECT_EQ(Z, f.z) << '"' << f.text << '"';
    }
}

TEST(Zahl, RejectedTextsGiveZeroAndThePositionWhereTheyStopped)
{
    const Fall faelle[] = {
        {"", 0, 1},
        {"   ", 0, 4},               // blanks alone: length plus one
        {"+", 0, 2},
        {"-", 0, 2},
        {"16 ", 0, 3},
        {" 16 ", 0, 4},
        {"16.0", 0, 3},
        {"0x10", 0, 2},
        {"$10", 0, 1},
        {"x16", 0, 1},
        {"+-16", 0, 2},
        {"+ 16", 0, 2},
        {"16Hz", 0, 3},
        {"16\n\n", 0, 4},            // only one line feed is passed over
        {"16\nx", 0, 4},
        {"16\t", 0, 3},
        {"1 6", 0, 2},
    };
    for (const Fall &f : faelle) {
        EXPECT_EQ(Wandeln(f.text), 0u) << '"' << f.text << '"';
        EXPECT_EQ(Z, f.z) << '"' << f.text << '"';
    }
}

// The channel count's conversion: the same texts, but a value the 64-bit
// unsigned number type cannot hold fails at the digit that leaves its range.
TEST(Zahl, ExactConversionFailsWhereTheValueLeavesTheType)
{
    const Fall faelle[] = {
        {"2", 2, 0},
        {" 2", 2, 0},
        {"+2", 2, 0},
        {"0002", 2, 0},
        {"2\n", 2, 0},
        {"-0", 0, 0},
        {"4294967298", 4294967298ull, 0},
        {"18446744073709551615", 18446744073709551615ull, 0},
        {"18446744073709551616", 0, 20},
        {"18446744073709551618", 0, 20},
        {"+018446744073709551617", 0, 22},
        {"184467440737095516150", 0, 21},
        {"-2", 0, 2},
        {"-18446744073709551614", 0, 2},
        {"-0002", 0, 5},
        {"2 ", 0, 2},
        {"", 0, 1},
        {"$2", 0, 1},
    };
    for (const Fall &f : faelle) {
        EXPECT_EQ(Wandeln(f.text, Zahl_genau), f.wert) << '"' << f.text << '"';
        EXPECT_EQ(Z, f.z) << '"' << f.text << '"';
    }
}

TEST(Zahl, EachVariableKeepsTheBitsItsWidthHolds)
{
    // A minus sign makes the width 2^32 - 16, while 2^32 + 16 passes as 16.
    EXPECT_EQ((T_bitrate)Wandeln("-16"), 4294967280u);
    EXPECT_EQ((T_bitrate)Wandeln("4294967312"), 16u);
    EXPECT_EQ((T_bitrate)Wandeln("4294967320"), 24u);
    EXPECT_EQ((T_samprate)Wandeln("-44100"), -44100);
    EXPECT_EQ((T_samprate)Wandeln("18446744073709507516"), -44100);
    EXPECT_EQ((T_samprate)Wandeln("4294978296"), 4294978296);
}

}  // namespace
