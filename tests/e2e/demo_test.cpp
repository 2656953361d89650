// make demo on an 80x25 terminal: kelvo's screen and everything shown after
// it stay in view together.
#include "emulator.h"
#include "files.h"
#include "terminal.h"

namespace {

TEST(Demo, FitsOneScreen)
{
    if (Emulator[0] != nullptr)
        GTEST_SKIP() << "the demo runs the host's programs";
    Terminal::Options o{{}, "xterm", ""};
    o.program = DEMO_PATH;
    o.env = {std::string("KELVO=") + KELVO_PATH};
    Terminal t(o);
    t.finish();

    EXPECT_EQ(t.status(), 0) << t.err();
    const std::vector<std::string> rows = t.rows();
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0], "start (16 / 44100)...");
    EXPECT_EQ(rows[1], "wave-header geschrieben");
    EXPECT_EQ(rows[2], "176400 byte");
    EXPECT_EQ(rows[3], "ende");
    EXPECT_EQ(rows[5], "kelvo ended with status 0 (run under TERM=vt100 so its screen stays).");
    // The last thing shown: the first samples of the WAVE file, pairs swapped.
    const std::string source = shell("od -A d -t x1 -N 4 " + std::string(DEMO_DIR) + "/sine.raw");
    const std::string wave = shell("od -A d -t x1 -j 44 -N 4 " + std::string(DEMO_DIR) + "/sine.wav");
    int last = 24;
    while (last > 0 && rows[size_t(last)].empty())
        --last;
    EXPECT_EQ(rows[size_t(last)].substr(0, 19), wave.substr(0, 19));
    EXPECT_EQ(rows[size_t(last) - 2].substr(0, 19), source.substr(0, 19));
    EXPECT_EQ(wave.substr(8, 11), source.substr(11, 2) + " " + source.substr(8, 2) + " " +
                                      source.substr(17, 2) + " " + source.substr(14, 2));
}

}  // namespace
