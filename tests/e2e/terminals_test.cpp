// The terminal types of today's emulators, whose descriptions come with
// ncurses-term, kitty-terminfo and foot-terminfo: the console starts on each and
// a run converts as on any other terminal. xterm-256color is what WezTerm and
// Ghostty users set, since Debian 12 describes neither.
#include "files.h"
#include "terminal.h"

namespace {

class ModernTerminal : public ::testing::TestWithParam<const char *> {};

TEST_P(ModernTerminal, ConvertsWithTheConsole)
{
    Scratch s;
    std::string source = pattern(3 * 4096);
    write_file(s.path("take.raw"), source);
    Outcome r = run_kelvo({{"take.raw", "take.sd", "2sd", "24", "48000"}, GetParam(), s.dir()});

    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<std::string> shown = r.alternate.empty() ? r.screen : r.alternate;
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], "start (24 / 48000)...");
    EXPECT_EQ(shown[1], "12288 byte");
    EXPECT_EQ(shown[2], "ende");
    EXPECT_EQ(read_file(s.path("take.sd")), reversed(source, 24));
}

INSTANTIATE_TEST_SUITE_P(Table, ModernTerminal,
                         ::testing::Values("alacritty", "xterm-kitty", "foot", "xterm-256color"),
                         [](const auto &info) {
                             std::string name = info.param;
                             for (char &c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });

}  // namespace
