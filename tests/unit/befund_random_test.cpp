// The analysis on bytes of any length and content: never a read outside
// them, levels and block counts within their bounds, a verdict of a known kind.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "befund.h"

namespace {

TEST(RandomSamples, VerdictAndLevelsStayInBounds)
{
    std::mt19937 random(4711);
    const size_t most = size_t(Bloecke) * Blocklaenge;
    for (int round = 0; round < 3000; ++round) {
        size_t n = round < 1300 ? size_t(round) : random() % (most + 1);
        std::unique_ptr<T_byte[]> bytes(new T_byte[n == 0 ? 1 : n]);
        // Loud noise, quiet noise, a slow ramp and constant runs in turn.
        int kind = round % 4;
        for (size_t k = 0; k < n; ++k)
            bytes[k] = kind == 0 ? T_byte(random()) : kind == 1 ? T_byte(random() % 3)
                     : kind == 2 ? T_byte(k / 97) : T_byte(0x80);
        Befund b = Befund_bilden(bytes.get(), n);
        ASSERT_LE(int(b.grund), int(Mehrdeutig)) << round;
        ASSERT_LT(int(b.lesart), int(Lesarten)) << round;
        ASSERT_TRUE(b.kanaele == 1 || b.kanaele == 2) << round;
        ASSERT_LE(Pegelbloecke, Bloecke) << round;
        for (int l = 0; l < Lesarten; ++l)
            for (T_laenge k = 0; k < Pegelbloecke; ++k)
                ASSERT_LE(Pegel[l][k], 4) << round;
        if (n < 1200)
            ASSERT_EQ(b.grund, Zu_wenig) << round;
    }
}

}  // namespace
