// A conversion whose source surely or probably is of another byte order,
// width or channel count than the command line says: it converts as told,
// keeps its status, and ends with one warning line on standard error once the
// console has gone. An undecided look never warns. The samples are judged as
// the conversion passes them, from a file and from a pipe alike.
#include "plain.h"
#include "sound.h"

namespace {

struct Described {
    const char *name;
    std::string (*bytes)();         // made in the test: gtest starts a process per test
    std::vector<std::string> tail;  // width, rate and channels as given
    std::string warning;            // "" for none
};

void PrintTo(const Described &c, std::ostream *os) { *os << c.name; }

class Warning : public ::testing::TestWithParam<Described> {};

std::string warning_line(const std::string &seen, const std::string &told)
{
    return "warnung: take.raw sieht nach " + seen + " aus, nicht nach " + told +
           "; mehr zeigt: kelvo take.raw\n";
}

TEST_P(Warning, OneLineAfterTheConsoleStatusKept)
{
    const Described &c = GetParam();
    Scratch s;
    const std::string bytes = c.bytes();
    write_file(s.path("take.raw"), bytes);
    std::vector<std::string> args = {"take.raw", "take.wav", "2wav"};
    args.insert(args.end(), c.tail.begin(), c.tail.end());
    Outcome r = run_kelvo({args, "vt100", s.dir()});

    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, c.warning);
    EXPECT_EQ(r.screen[3], "ende") << ::testing::PrintToString(r.screen);
    const int width = std::stoi(c.tail[0]);
    const uint16_t channels = uint16_t(c.tail.size() > 2 ? std::stoi(c.tail[2]) : 1);
    EXPECT_TRUE(read_file(s.path("take.wav")) ==
                wave_header(uint32_t(bytes.size()), uint32_t(std::stoi(c.tail[1])), uint16_t(width), channels) +
                    reversed(bytes, width));
}

// With both on one descriptor, as in a terminal: the warning comes after the
// console has left its page, so it stays in view; 2sd warns as 2wav does.
TEST_P(Warning, ComesAfterTheConsoleLeft)
{
    const Described &c = GetParam();
    Scratch s;
    write_file(s.path("take.raw"), c.bytes());
    std::vector<std::string> args = {"take.raw", "take.sd", "2sd"};
    args.insert(args.end(), c.tail.begin(), c.tail.end());
    Plain r = run_plain(args, s.dir(), "both", true, "xterm");
    EXPECT_EQ(r.status, 0);
    const std::string both = read_file(s.path("both"));
    if (c.warning.empty()) {
        EXPECT_EQ(both.find("warnung"), std::string::npos) << ::testing::PrintToString(both);
        return;
    }
    const std::string leave = "\033[?1049l";
    size_t left = both.rfind(leave);
    ASSERT_NE(left, std::string::npos) << ::testing::PrintToString(both);
    EXPECT_EQ(both.find("warnung"), both.rfind("warnung")) << "more than one warning";
    EXPECT_GT(both.find(c.warning, left), left) << ::testing::PrintToString(both);
    EXPECT_EQ(both.substr(both.size() - std::min(both.size(), c.warning.size())), c.warning) << "not the last line";
}

// A pipe is judged on its first blocks, as the look reads a pipe, and warns
// the same; the warning names it as the command line did.
TEST_P(Warning, ThroughAPipeToo)
{
    const Described &c = GetParam();
    Scratch s;
    Plain_options o;
    o.args = {"/dev/stdin", "take.sd", "2sd"};
    o.args.insert(o.args.end(), c.tail.begin(), c.tail.end());
    o.dir = s.dir();
    o.out = "/dev/null";
    o.in = "|";
    o.in_bytes = c.bytes();
    Plain r = run_plain(o);
    EXPECT_EQ(r.status, 0);
    std::string expected = c.warning;
    for (size_t at; (at = expected.find("take.raw")) != std::string::npos;)
        expected.replace(at, 8, "/dev/stdin");
    EXPECT_EQ(r.err, expected);
}

// Each sample of width bytes written twice.
std::string doubled(const std::string &samples, size_t width)
{
    std::string out;
    for (size_t k = 0; k + width <= samples.size(); k += width)
        out += samples.substr(k, width) + samples.substr(k, width);
    return out;
}

Sound take(int width, bool big, int channels, uint32_t seed)
{
    return Sound{width, big, channels, 2.0, 44100, seed};
}

const Described Described_cases[] = {
    {"Little16ToldBig16", [] { return sound(take(16, false, 1, 21)); }, {"16", "44100"},
     warning_line("16 bit little-endian, mono", "16 bit big-endian")},
    {"Little16StereoToldBig16Stereo", [] { return sound(take(16, false, 2, 22)); }, {"16", "44100", "2"},
     warning_line("16 bit little-endian, stereo", "16 bit big-endian")},
    {"Little24ToldBig24", [] { return sound(take(24, false, 1, 23)); }, {"24", "48000"},
     warning_line("24 bit little-endian, mono", "24 bit big-endian")},
    {"Big24ToldBig16", [] { return sound(take(24, true, 1, 24)); }, {"16", "44100"},
     warning_line("24 bit big-endian, mono", "16 bit big-endian")},
    {"Big24StereoToldBig16", [] { return sound(take(24, true, 2, 25)); }, {"16", "44100", "2"},
     warning_line("24 bit big-endian, stereo", "16 bit big-endian")},
    {"Big16ToldBig24", [] { return sound(take(16, true, 1, 26)); }, {"24", "44100"},
     warning_line("16 bit big-endian, mono", "24 bit big-endian")},
    // As described: no warning.
    {"Big16AsBig16", [] { return sound(take(16, true, 1, 27)); }, {"16", "44100"}, ""},
    {"Big24StereoAsBig24Stereo", [] { return sound(take(24, true, 2, 28)); }, {"24", "96000", "2"}, ""},
    // The channel count alone told wrong: the channels are named too.
    {"Big16StereoAsBig16Mono", [] { return sound(take(16, true, 2, 29)); }, {"16", "44100"},
     warning_line("16 bit big-endian, stereo", "16 bit big-endian, mono")},
    {"Big24MonoAsBig24Stereo", [] { return sound(take(24, true, 1, 32)); }, {"24", "44100", "2"},
     warning_line("24 bit big-endian, mono", "24 bit big-endian, stereo")},
    // Every sample twice reads as mono at twice the rate too: no warning.
    {"DoubledAsMono", [] { return doubled(sound(take(16, true, 1, 33)), 2); }, {"16", "44100"}, ""},
    // Nothing decided: no warning, whatever was told.
    {"Silence", [] { return silence(240000); }, {"24", "44100"}, ""},
    {"WhiteNoise", [] { return pattern(240000, 30); }, {"16", "44100"}, ""},
    {"TinyLittle16", [] { return sound(take(16, false, 1, 31)).substr(0, 600); }, {"16", "44100"}, ""},
};

INSTANTIATE_TEST_SUITE_P(Table, Warning, ::testing::ValuesIn(Described_cases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
