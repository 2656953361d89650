// The command line as a user types it: which German line answers it, and
// that a rejected command line touches no file, repeats its line on standard
// error and ends with status 2.
#include "files.h"
#include "terminal.h"

namespace {

const std::string Usage = "quell-, zieldatei, aktion, bit- und samplerate ubergeben";
const std::string Bad_action = "ungultige aktion";
const std::string Bad_width = "ungultige bitrate";
const std::string Bad_rate = "ungultige samplerate";
const std::string Bad_channels = "ungultige kanalzahl";

struct Rejected {
    const char *name;
    std::vector<std::string> args;  // "in" and "out" stand in the scratch directory
    std::string message;
};

void PrintTo(const Rejected &c, std::ostream *os) { *os << c.name; }

class RejectedCommandLine : public ::testing::TestWithParam<Rejected> {};

TEST_P(RejectedCommandLine, AnswersWithOneLineAndTouchesNothing)
{
    Scratch s;
    write_file(s.path("in"), pattern(64));
    auto before = listing(s.dir());
    Outcome r = run_kelvo({GetParam().args, "vt100", s.dir()});

    std::vector<std::string> screen(25);
    screen[0] = GetParam().message;
    EXPECT_EQ(r.screen, screen);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, GetParam().message + "\n");
    EXPECT_EQ(listing(s.dir()), before);
    EXPECT_EQ(read_file(s.path("in")), pattern(64));
}

const Rejected Rejected_cases[] = {
    {"NoArguments", {}, Usage},
    // One argument is a look at that file; one that cannot be opened is as before.
    {"OneArgumentMissing", {"missing"}, Usage},
    {"OneArgumentDirectory", {"."}, Usage},
    {"OneArgumentEmpty", {""}, Usage},
    {"FourArguments", {"in", "out", "2sd", "16"}, Usage},
    // The sixth argument is the channel count, checked after the other four.
    {"SixArgumentsFirstFiveValid", {"in", "out", "2sd", "16", "44100", "x"}, Bad_channels},
    {"SixArgumentsAllBad", {"in", "out", "x", "x", "x", "x"}, Bad_action},
    {"SevenArguments", {"in", "out", "2sd", "16", "44100", "2", "2"}, Usage},
    {"ChannelsZero", {"in", "out", "2wav", "16", "44100", "0"}, Bad_channels},
    {"ChannelsNine", {"in", "out", "2wav", "24", "44100", "9"}, Bad_channels},
    {"ChannelsNegative", {"in", "out", "2sd", "16", "44100", "-1"}, Bad_channels},
    {"ChannelsLetter", {"in", "out", "2wav", "16", "44100", "x"}, Bad_channels},
    {"ChannelsDecimalPoint", {"in", "out", "2wav", "16", "44100", "2.5"}, Bad_channels},
    {"ChannelsEmpty", {"in", "out", "2sd", "16", "44100", ""}, Bad_channels},
    {"ChannelsTrailingBlank", {"in", "out", "2sd", "16", "44100", "2 "}, Bad_channels},
    // 2^32 + 2 is 2 only for a check that cuts first.
    {"ChannelsWrapping", {"in", "out", "2wav", "16", "44100", "4294967298"}, Bad_channels},
    // A count is taken as written: one past the 64 bits of the number type,
    // or below 0, never wraps round to a small one.
    {"ChannelsPast64Bits", {"in", "out", "2wav", "16", "44100", "18446744073709551618"}, Bad_channels},
    {"ChannelsPast64BitsSpelled", {"in", "out", "2sd", "24", "44100", " +018446744073709551617"},
     Bad_channels},
    {"ChannelsNegatedPast64Bits", {"in", "out", "2sd", "16", "44100", "-18446744073709551614"},
     Bad_channels},
    {"ChannelsPast16Bits", {"in", "out", "2sd", "16", "44100", "65538"}, Bad_channels},
    {"ChannelsBeforeNothingElse", {"in", "out", "2wav", "8", "44100", "9"}, Bad_width},
    {"ActionUpperCase", {"in", "out", "2WAV", "16", "44100"}, Bad_action},
    {"ActionLeadingBlank", {"in", "out", " 2wav", "16", "44100"}, Bad_action},
    {"ActionTrailingBlank", {"in", "out", "2sd ", "16", "44100"}, Bad_action},
    {"ActionEmpty", {"in", "out", "", "16", "44100"}, Bad_action},
    {"ActionPrefixOnly", {"in", "out", "2wa", "16", "44100"}, Bad_action},
    {"ActionLonger", {"in", "out", "2wavx", "16", "44100"}, Bad_action},
    {"ActionBeforeWidthAndRate", {"in", "out", "wav", "8", "1"}, Bad_action},
    {"WidthBeforeRate", {"in", "out", "2sd", "8", "1"}, Bad_width},
    {"Width8", {"in", "out", "2sd", "8", "44100"}, Bad_width},
    {"Width32", {"in", "out", "2wav", "32", "44100"}, Bad_width},
    {"Width0", {"in", "out", "2sd", "0", "44100"}, Bad_width},
    {"WidthEmpty", {"in", "out", "2sd", "", "44100"}, Bad_width},
    {"WidthTrailingBlank", {"in", "out", "2sd", "16 ", "44100"}, Bad_width},
    {"WidthDecimalPoint", {"in", "out", "2sd", "16.0", "44100"}, Bad_width},
    {"WidthHexC", {"in", "out", "2sd", "0x10", "44100"}, Bad_width},
    {"WidthHexPascal", {"in", "out", "2sd", "$10", "44100"}, Bad_width},
    {"WidthSignAlone", {"in", "out", "2sd", "-", "44100"}, Bad_width},
    {"WidthNegative16", {"in", "out", "2sd", "-16", "44100"}, Bad_width},
    {"WidthTwoLineFeeds", {"in", "out", "2sd", "16\n\n", "44100"}, Bad_width},
    {"WidthLineFeedThenDigit", {"in", "out", "2sd", "16\n6", "44100"}, Bad_width},
    {"WidthBlanksAlone", {"in", "out", "2sd", "   ", "44100"}, Bad_width},
    {"Rate999", {"in", "out", "2sd", "16", "999"}, Bad_rate},
    {"Rate768001", {"in", "out", "2sd", "24", "768001"}, Bad_rate},
    // The target of a 2wav run would be created first: a refusal comes before it.
    {"Rate999Wav", {"in", "out", "2wav", "24", "999", "2"}, Bad_rate},
    {"Rate768001WavEightChannels", {"in", "out", "2wav", "24", "768001", "8"}, Bad_rate},
    {"RateNegative", {"in", "out", "2sd", "16", "-44100"}, Bad_rate},
    {"RateWithUnit", {"in", "out", "2sd", "16", "44100Hz"}, Bad_rate},
    {"RateDecimalPoint", {"in", "out", "2sd", "16", "44100.0"}, Bad_rate},
    {"RateEmpty", {"in", "out", "2wav", "16", ""}, Bad_rate},
    {"RateTrailingBlank", {"in", "out", "2sd", "16", "44100 "}, Bad_rate},
    // 2^64 - 44100 is -44100 in 64 bits: below the lower bound.
    {"RateWrapsNegative", {"in", "out", "2sd", "16", "18446744073709507516"}, Bad_rate},
    // 2^63 + 44100 is negative in a signed 64-bit variable.
    {"RateAboveSignedRange", {"in", "out", "2sd", "16", "9223372036854819908"}, Bad_rate},
};

INSTANTIATE_TEST_SUITE_P(Table, RejectedCommandLine, ::testing::ValuesIn(Rejected_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Arguments that must be accepted: the run goes on to the start line, which
// shows the numbers as the program understood them.
struct Accepted {
    const char *name;
    std::string width, rate;
    std::string start_line;
    std::string channels = "";  // left out when empty
};

std::vector<std::string> accepted_args(const Accepted &c, const std::string &action)
{
    std::vector<std::string> args = {"in", "out", action, c.width, c.rate};
    if (!c.channels.empty())
        args.push_back(c.channels);
    return args;
}

void PrintTo(const Accepted &c, std::ostream *os) { *os << c.name; }

class AcceptedNumbers : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedNumbers, ReachTheStartLine)
{
    Scratch s;
    write_file(s.path("in"), pattern(24));
    Outcome r = run_kelvo({accepted_args(GetParam(), "2sd"), "vt100", s.dir()});

    EXPECT_EQ(r.screen[0], GetParam().start_line);
    EXPECT_EQ(r.screen[1], "24 byte");
    EXPECT_EQ(r.screen[2], "ende");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

// The 2wav header holds the rate the start line shows and a byte rate of
// rate times frame, exact up to eight 24-bit channels at 768000 Hz.
TEST_P(AcceptedNumbers, StandInTheWaveHeader)
{
    Scratch s;
    const std::string source = pattern(24);
    write_file(s.path("in"), source);
    Outcome r = run_kelvo({accepted_args(GetParam(), "2wav"), "vt100", s.dir()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.screen[0], GetParam().start_line);
    unsigned width = 0, rate = 0;
    ASSERT_EQ(std::sscanf(GetParam().start_line.c_str(), "start (%u / %u)...", &width, &rate), 2);
    const uint16_t channels = uint16_t(GetParam().channels.empty() ? 1 : std::stoi(GetParam().channels));
    const std::string wav = read_file(s.path("out"));
    ASSERT_EQ(wav.size(), 44 + source.size());
    EXPECT_EQ(le_at(wav, 24, 4), rate) << "sample rate";
    EXPECT_EQ(le_at(wav, 28, 4), uint64_t(rate) * width / 8 * channels) << "byte rate";
    EXPECT_TRUE(wav == wave_header(24, rate, uint16_t(width), channels) + reversed(source, int(width)));
}

const Accepted Accepted_cases[] = {
    {"Plain16", "16", "44100", "start (16 / 44100)..."},
    {"Plain24At96000", "24", "96000", "start (24 / 96000)..."},
    {"LowestRate", "16", "1000", "start (16 / 1000)..."},
    {"HighestRate", "24", "768000", "start (24 / 768000)..."},
    {"Telephone8000", "16", "8000", "start (16 / 8000)..."},
    {"Rate11025Stereo", "24", "11025", "start (24 / 11025)...", "2"},
    {"Studio176400Stereo", "24", "176400", "start (24 / 176400)...", "2"},
    {"Studio192000Quad", "16", "192000", "start (16 / 192000)...", "4"},
    {"Rate384000Six", "16", "384000", "start (16 / 384000)...", "6"},
    {"HighestRateEight24", "24", "768000", "start (24 / 768000)...", "8"},
    {"HighestRateSpelled", "16", " +0768000\n", "start (16 / 768000)..."},
    {"PlusSign", "+16", "+44100", "start (16 / 44100)..."},
    {"LeadingZero", "016", "044100", "start (16 / 44100)..."},
    {"LeadingBlanks", "  16", " \t44100", "start (16 / 44100)..."},
    {"LeadingLineFeed", "\n16", "\n48000", "start (16 / 48000)..."},
    {"TrailingLineFeed", "16\n", "48000\n", "start (16 / 48000)..."},
    // The value is kept modulo 2^32 for the width, modulo 2^64 for the rate.
    {"WidthWrapsTo16", "4294967312", "22050", "start (16 / 22050)..."},
    {"WidthWrapsTo24", "4294967320", "22050", "start (24 / 22050)..."},
    {"RateWrapsTo44100", "16", "18446744073709595716", "start (16 / 44100)..."},
    {"NegatedRateWraps", "16", "-18446744073709507516", "start (16 / 44100)..."},
    {"NegatedWidthWraps", "-4294967280", "11025", "start (16 / 11025)..."},
    // A channel count takes the forms every number takes.
    {"ChannelsLeadingBlank", "16", "44100", "start (16 / 44100)...", " 2"},
    {"ChannelsPlusSign", "24", "48000", "start (24 / 48000)...", "+2"},
    {"ChannelsLeadingZeros", "16", "22050", "start (16 / 22050)...", "006"},
    {"ChannelsTrailingLineFeed", "16", "8000", "start (16 / 8000)...", "3\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, AcceptedNumbers, ::testing::ValuesIn(Accepted_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// On the Linux text console the message keeps its code page 437 byte, shown
// through the console's PC character set.
TEST(ArgumentMessage, LinuxConsoleShowsUmlautFromPcCharacterSet)
{
    Scratch s;
    Outcome r = run_kelvo({{"in", "out", "2WAV", "16", "44100"}, "linux", s.dir()});

    EXPECT_EQ(r.screen[0], "ungültige aktion");
    EXPECT_NE(r.raw.find("ung\033[11m\x81\033[10mltige aktion"), std::string::npos)
        << ::testing::PrintToString(r.raw);
    EXPECT_EQ(r.status, 2);
}

TEST(ArgumentMessage, UsageLineOnLinuxConsole)
{
    Scratch s;
    Outcome r = run_kelvo({{}, "linux", s.dir()});

    EXPECT_EQ(r.screen[0], "quell-, zieldatei, aktion, bit- und samplerate übergeben");
    EXPECT_NE(r.raw.find("\033[11m\x81\033[10m"), std::string::npos);
    EXPECT_EQ(r.status, 2);
}

// Other terminals get the base letter and never the raw code page byte.
TEST(ArgumentMessage, OtherTerminalsShowBaseLetter)
{
    for (const char *term : {"vt100", "xterm", "vt220"}) {
        SCOPED_TRACE(term);
        Scratch s;
        Outcome r = run_kelvo({{"in", "out", "2sd", "8", "44100"}, term, s.dir()});
        std::vector<std::string> shown = r.alternate.empty() ? r.screen : r.alternate;
        EXPECT_EQ(shown[0], Bad_width);
        EXPECT_EQ(r.raw.find('\x81'), std::string::npos);
        EXPECT_EQ(r.status, 2);
    }
}

}  // namespace
