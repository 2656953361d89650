// A stop at any moment of a run whose frames are not a power of two bytes
// (3, 5, 6 or 7 channels): the target keeps whole frames only, and a 2wav
// header states exactly the frames it holds.
#include <signal.h>
#include <unistd.h>

#include <random>

#include "expected.h"
#include "files.h"
#include "terminal.h"
#include "fault_shim.h"

namespace {

struct Stopped {
    const char *name;
    std::string action;
    int width;
    int channels;
    std::string key;  // sent through the terminal; empty: the signal instead
    int sig;
};

void PrintTo(const Stopped &c, std::ostream *os) { *os << c.name; }

class StoppedMultiChannel : public ::testing::TestWithParam<Stopped> {};

// Every write of the target waits, so that the run lasts about a quarter of
// a second and the stop lands anywhere in it, mostly while a buffer goes out.
TEST_P(StoppedMultiChannel, KeepsWholeFrames)
{
    const Stopped &c = GetParam();
    Scratch s;
    const std::string data = pattern(3 << 20, 41);
    write_file(s.path("in"), data);
    Terminal::Options o{{"in", "out", c.action, std::to_string(c.width), "44100",
                         std::to_string(c.channels)},
                        "vt100", s.dir()};
    o.env = {Shim, "KELVO_FAULT_FILES=out", "KELVO_FAULT_SLOW=25"};
    Terminal t(o);
    const long long header = c.action == "2wav" ? 44 : 0;
    ASSERT_TRUE(t.wait_for([&](const Terminal &) { return size_of(s.path("out")) > header; }))
        << ::testing::PrintToString(t.rows());
    std::random_device zufall;
    const int delay_ms = std::uniform_int_distribution<int>(0, 120)(zufall);
    SCOPED_TRACE("stopped " + std::to_string(delay_ms) + " ms after the first samples went out");
    usleep(useconds_t(delay_ms) * 1000);
    if (!c.key.empty())
        t.send(c.key);
    else
        t.signal(c.sig);
    t.finish();

    EXPECT_EQ(t.status(), 255) << "the run was not stopped";
    EXPECT_EQ(t.err(), "");
    const std::string got = read_file(s.path("out"));
    ASSERT_GT((long long)got.size(), header);
    const size_t frame = size_t(c.width / 8 * c.channels);
    const size_t held = got.size() - size_t(header);
    EXPECT_EQ(held % frame, 0u) << held << " bytes: " << held / frame << " frames and "
                                << held % frame << " bytes";
    std::string expected = reversed(data.substr(0, held), c.width);
    if (header != 0)
        expected = wave_header(uint32_t(held / frame * frame), 44100, uint16_t(c.width),
                               uint16_t(c.channels)) + expected;
    EXPECT_TRUE(got == expected) << "target of " << got.size() << " bytes";
}

const Stopped Stopped_cases[] = {
    {"Three16Key", "2sd", 16, 3, "\x03", 0},
    {"Three16WavTermination", "2wav", 16, 3, "", SIGTERM},
    {"Three24Interrupt", "2sd", 24, 3, "", SIGINT},
    {"Three24WavKey", "2wav", 24, 3, "\x03", 0},
    {"Five16HangUp", "2sd", 16, 5, "", SIGHUP},
    {"Five16WavKey", "2wav", 16, 5, "\x03", 0},
    {"Five24Termination", "2sd", 24, 5, "", SIGTERM},
    {"Five24WavInterrupt", "2wav", 24, 5, "", SIGINT},
    {"Six16Interrupt", "2sd", 16, 6, "", SIGINT},
    {"Six16WavTermination", "2wav", 16, 6, "", SIGTERM},
    {"Six24Key", "2sd", 24, 6, "\x03", 0},
    {"Six24WavHangUp", "2wav", 24, 6, "", SIGHUP},
    {"Seven16Termination", "2sd", 16, 7, "", SIGTERM},
    {"Seven16WavInterrupt", "2wav", 16, 7, "", SIGINT},
    {"Seven24HangUp", "2sd", 24, 7, "", SIGHUP},
    {"Seven24WavKey", "2wav", 24, 7, "\x03", 0},
};

INSTANTIATE_TEST_SUITE_P(Table, StoppedMultiChannel, ::testing::ValuesIn(Stopped_cases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
