// Runs that the system disturbs: a failing call on the program's files, a
// file-size limit, a source cut short meanwhile, closed standard descriptors
// and a signal while the console starts. Whatever happens, the target holds
// the header (for 2wav) and whole converted samples, and a failure is reported
// with the number of its kind.
#include "expected.h"
#include "files.h"
#include "terminal.h"

namespace {

// What a complete run writes for this source.
std::string converted(const std::string &source, const std::string &action, int width)
{
    std::string out = reversed(source, width);
    if (action == "2wav")
        out = wave_header(uint32_t(source.size()), 44100, uint16_t(width)) + out;
    return out;
}

// Closed standard descriptors: the files the program opens must not take
// their place, or console output and the report would land in the target.
struct Closed {
    const char *name;
    std::vector<int> fds;
    std::string action;
    size_t length;
    int status;
};

void PrintTo(const Closed &c, std::ostream *os) { *os << c.name; }

class StandardDescriptorsClosed : public ::testing::TestWithParam<Closed> {};

TEST_P(StandardDescriptorsClosed, TargetHoldsSamplesOnly)
{
    const Closed &c = GetParam();
    Scratch s;
    const std::string source = pattern(c.length, 18);
    write_file(s.path("in"), source);
    Terminal::Options o{{"in", "out", c.action, "16", "44100"}, "vt100", s.dir()};
    o.closed = c.fds;
    Outcome r = run_kelvo(o);

    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(read_file(s.path("out")) == converted(source, c.action, 16))
        << "target of " << size_of(s.path("out")) << " bytes";
}

const Closed Closed_cases[] = {
    // A failure ends the console while the target is still open.
    {"InputAndOutput", {0, 1}, "2sd", 10001, 198},
    {"OutputAndError", {1, 2}, "2sd", 10001, 198},
    {"AllThreeWav", {0, 1, 2}, "2wav", 9999, 198},
    {"AllThreeComplete", {0, 1, 2}, "2sd", 10000, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, StandardDescriptorsClosed, ::testing::ValuesIn(Closed_cases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
