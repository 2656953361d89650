// Runs that the system disturbs: a failing call on the program's files, a
// file-size limit, a source cut short meanwhile, closed standard descriptors
// and a signal while the console starts. Whatever happens, the target holds
// the header (for 2wav) and whole converted samples, and a failure is reported
// with the number of its kind.
#include <errno.h>


#include "expected.h"
#include "files.h"
#include "terminal.h"

namespace {

const std::string Shim = std::string("LD_PRELOAD=") + FAULT_SHIM;

std::string env(const char *name, long long value)
{
    return std::string(name) + "=" + std::to_string(value);
}

// What a complete run writes for this source.
std::string converted(const std::string &source, const std::string &action, int width)
{
    std::string out = reversed(source, width);
    if (action == "2wav")
        out = wave_header(uint32_t(source.size()), 44100, uint16_t(width)) + out;
    return out;
}

// A file-size limit is a write failure like any other, not a full disk and
// not the end of the program: reported, and the target cut back to its last
// whole sample. A header cut short is a partly written record.
struct Limited {
    const char *name;
    std::string action;
    int width;
    size_t source;
    long long limit;
    int number;
    size_t kept;  // bytes of the complete target left
};

void PrintTo(const Limited &c, std::ostream *os) { *os << c.name; }

class FileSizeLimit : public ::testing::TestWithParam<Limited> {};

TEST_P(FileSizeLimit, ReportedAndWholeSamplesKept)
{
    const Limited &c = GetParam();
    Scratch s;
    const std::string source = pattern(c.source, 15);
    write_file(s.path("in"), source);
    Terminal::Options o{{"in", "out", c.action, std::to_string(c.width), "44100"}, "vt100",
                        s.dir()};
    o.file_limit = c.limit;
    Outcome r = run_kelvo(o);

    const std::string message = c.number == 435
                                    ? "`Put' failed on file `out' - partial record written"
                                    : "error when writing to file `out'";
    EXPECT_EQ(r.err, report(message, c.number));
    EXPECT_EQ(r.status, c.number % 256);
    EXPECT_TRUE(read_file(s.path("out")) == converted(source, c.action, c.width).substr(0, c.kept))
        << "target of " << size_of(s.path("out")) << " bytes, expected " << c.kept;
}

const Limited Limited_cases[] = {
    {"NothingFits", "2sd", 16, 5000, 0, 466, 0},
    {"CutInsideSample16", "2sd", 16, 5000, 1001, 466, 1000},
    {"CutOnSampleBoundary24", "2sd", 24, 5001, 999, 466, 999},
    {"CutInsideSample24Wav", "2wav", 24, 6000, 44 + 1000, 466, 44 + 999},
    {"HeaderJustFits", "2wav", 16, 6000, 44, 466, 44},
    {"CutInsideHeader", "2wav", 16, 6000, 20, 435, 20},
    // The second buffer written out comes short, well into the run.
    {"CutInSecondWriteOut", "2sd", 16, 1 << 20, 500001, 466, 500000},
};

INSTANTIATE_TEST_SUITE_P(Table, FileSizeLimit, ::testing::ValuesIn(Limited_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// The header is one record: written only in part, whatever stopped it, it is
// reported as such, and the part stays.
struct Partial {
    const char *name;
    int error;
    int written;
};

void PrintTo(const Partial &c, std::ostream *os) { *os << c.name; }

class PartialHeader : public ::testing::TestWithParam<Partial> {};

TEST_P(PartialHeader, ReportedAsPartialRecord)
{
    const Partial &c = GetParam();
    Scratch s;
    write_file(s.path("in"), pattern(6000, 16));
    Terminal::Options o{{"in", "out", "2wav", "16", "44100"}, "vt100", s.dir()};
    o.env = {Shim, "KELVO_FAULT_FILES=out", "KELVO_FAULT_CALL=write", "KELVO_FAULT_NTH=1",
             env("KELVO_FAULT_ERRNO", c.error), env("KELVO_FAULT_SHORT", c.written)};
    Outcome r = run_kelvo(o);

    EXPECT_EQ(r.err, report("`Put' failed on file `out' - partial record written", 435));
    EXPECT_EQ(r.status, 435 % 256);
    EXPECT_EQ(r.screen, screen_of({"start (16 / 44100)..."}));
    EXPECT_EQ(read_file(s.path("out")), wave_header(6000, 44100, 16).substr(0, c.written));
}

const Partial Partial_cases[] = {
    {"DiskFullAfter20", ENOSPC, 20},
    {"IoErrorAfter20", EIO, 20},
    {"DiskFullAfter43", ENOSPC, 43},
    {"TooLargeAfter1", EFBIG, 1},
};

INSTANTIATE_TEST_SUITE_P(Table, PartialHeader, ::testing::ValuesIn(Partial_cases),
                         [](const auto &info) { return std::string(info.param.name); });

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
