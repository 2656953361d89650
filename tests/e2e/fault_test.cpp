// Runs that the system disturbs: a failing call on the program's files, a
// file-size limit, a source cut short meanwhile, closed standard descriptors
// and a signal while the console starts. Whatever happens, the target holds
// the header (for 2wav) and whole converted samples, and a failure is reported
// with the number of its kind.
#include <errno.h>
#include <signal.h>
#include <string.h>

#include <regex>
#include <set>

#include "expected.h"
#include "files.h"
#include "terminal.h"
#include "fault_shim.h"

namespace {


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

// The number in a failure report, 0 for none.
int reported_number(const std::string &err)
{
    std::smatch m;
    if (!std::regex_match(err, m, std::regex(Program + R"(: .* \(error #(\d+)\)\n)")))
        return 0;
    return std::stoi(m[1]);
}

// A failure at each call of one kind on the program's files in turn, until a
// run meets no such call any more. Every run either succeeds with the whole
// target or reports a number of the fault's kind and keeps a prefix of the
// target that ends on a whole sample.
struct Injected {
    const char *name;
    const char *call;
    int error;
    int short_write;  // > 0: the failing write writes this many bytes first
    std::set<int> numbers;
};

void PrintTo(const Injected &c, std::ostream *os) { *os << c.name; }

class FaultAtEachCall : public ::testing::TestWithParam<Injected> {};

TEST_P(FaultAtEachCall, ReportedAndTargetWhole)
{
    const Injected &f = GetParam();
    // Three writes' worth through the target's buffer, whole samples of both widths.
    const std::string source = pattern(840000, 14);
    struct Run {
        std::string action;
        int width;
    };
    for (Run run : {Run{"2sd", 16}, Run{"2wav", 24}}) {
        const std::string expected = converted(source, run.action, run.width);
        const size_t header = run.action == "2wav" ? 44 : 0;
        bool fired = true;
        // The source's header check and sample (48 blocks, each behind a seek)
        // come before the conversion's own calls.
        for (int nth = 1; fired && nth < 120; ++nth) {
            SCOPED_TRACE(run.action + " fault at " + f.call + " call " + std::to_string(nth));
            Scratch s;
            write_file(s.path("in"), source);
            Terminal::Options o{{"in", "out", run.action, std::to_string(run.width), "44100"},
                                "vt100", s.dir()};
            o.env = {Shim, "KELVO_FAULT_FILES=in:out", std::string("KELVO_FAULT_CALL=") + f.call,
                     env("KELVO_FAULT_NTH", nth), env("KELVO_FAULT_ERRNO", f.error),
                     "KELVO_FAULT_FIRED=" + s.path("fired")};
            if (f.short_write > 0)
                o.env.push_back(env("KELVO_FAULT_SHORT", f.short_write));
            Outcome r = run_kelvo(o);
            fired = exists(s.path("fired"));
            const std::string got = exists(s.path("out")) ? read_file(s.path("out")) : "";

            if (r.status == 0 || !fired) {
                EXPECT_EQ(r.status, 0);
                EXPECT_EQ(r.err, "");
                EXPECT_TRUE(got == expected) << "target of " << got.size() << " bytes, not "
                                             << expected.size();
                continue;
            }
            int number = reported_number(r.err);
            EXPECT_EQ(f.numbers.count(number), 1u) << r.err;
            EXPECT_EQ(r.status, number % 256);
            const std::string kept =
                header != 0 ? wav_cut_to(expected, got.size(), uint16_t(run.width))
                            : expected.substr(0, got.size());
            // A target that failed before it could be written to keeps the
            // header as first written.
            const bool untouched = got.size() == header && got == expected.substr(0, header);
            EXPECT_TRUE(got == kept || untouched) << "target differs";
            if (got.size() >= header) {
                EXPECT_EQ((got.size() - header) % size_t(run.width / 8), 0u)
                    << "target of " << got.size() << " bytes ends inside a sample";
            } else if (!got.empty()) {
                EXPECT_EQ(number, 435) << "a part of the header without saying so";
            }
        }
        EXPECT_FALSE(fired) << "still meeting calls at the 120th";
    }
}

const Injected Injected_cases[] = {
    // A 2wav target that cannot be opened again for writing is opened for reading.
    {"OpenRefused", "open", EACCES, 0, {442, 443, 450}},
    {"StatFails", "fstat", EIO, 0, {446}},
    {"SeekFails", "lseek", ESPIPE, 0, {431}},
    {"ReadFails", "read", EIO, 0, {464}},
    {"DiskFull", "write", ENOSPC, 0, {434}},
    {"QuotaExceeded", "write", EDQUOT, 0, {434}},
    {"WriteIoError", "write", EIO, 0, {466}},
    {"FileTooLarge", "write", EFBIG, 0, {466}},
    // 23 bytes: inside the header, and inside a sample of either width.
    {"ShortWriteThenDiskFull", "write", ENOSPC, 23, {434, 435}},
    {"ShortWriteThenIoError", "write", EIO, 23, {466, 435}},
    {"CloseIoError", "close", EIO, 0, {466}},
    {"CloseDiskFull", "close", ENOSPC, 0, {434}},
};

INSTANTIATE_TEST_SUITE_P(Table, FaultAtEachCall, ::testing::ValuesIn(Injected_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A failing call on the source while it is checked and sampled comes before
// the target is opened: a target there keeps its bytes, none is created.
struct Early {
    const char *name;
    const char *call;
    int nth;  // of the calls of that kind on the source
    int error;
    std::string message;
    int number;
};

void PrintTo(const Early &c, std::ostream *os) { *os << c.name; }

class SourceFaultBeforeTarget : public ::testing::TestWithParam<Early> {};

TEST_P(SourceFaultBeforeTarget, TargetUntouched)
{
    const Early &c = GetParam();
    const std::string source = pattern(840000, 16);
    const std::string old_target = "an older take, kept";
    for (const char *action : {"2sd", "2wav"}) {
        for (bool target_there : {false, true}) {
            SCOPED_TRACE(std::string(action) + (target_there ? " over an existing target" : ""));
            Scratch s;
            write_file(s.path("in"), source);
            if (target_there)
                write_file(s.path("out"), old_target);
            Terminal::Options o{{"in", "out", action, "16", "44100"}, "vt100", s.dir()};
            o.env = {Shim, "KELVO_FAULT_FILES=in", std::string("KELVO_FAULT_CALL=") + c.call,
                     env("KELVO_FAULT_NTH", c.nth), env("KELVO_FAULT_ERRNO", c.error),
                     "KELVO_FAULT_FIRED=" + s.path("fired")};
            Outcome r = run_kelvo(o);
            ASSERT_TRUE(exists(s.path("fired")));
            EXPECT_EQ(r.err, report(c.message, c.number));
            EXPECT_EQ(r.status, c.number % 256);
            if (target_there)
                EXPECT_EQ(read_file(s.path("out")), old_target);
            else
                EXPECT_FALSE(exists(s.path("out")));
        }
    }
}

const Early Early_cases[] = {
    // The first bytes, for a header, are all that is read before the target;
    // the samples are judged on the way.
    {"FirstBytesRead", "read", 1, EIO, "error when reading from file `in'", 464},
    {"SeekToTheFirstBytes", "lseek", 1, ESPIPE, "`SeekUpdate' seek failed on file `in'", 431},
    {"SeekBackToTheStart", "lseek", 2, ESPIPE, "`SeekUpdate' seek failed on file `in'", 431},
};

INSTANTIATE_TEST_SUITE_P(Table, SourceFaultBeforeTarget, ::testing::ValuesIn(Early_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// The source ends inside a sample while the converted samples still wait in
// the buffer: the write-out on the way out fails. Both failures are told,
// the cause's line first; the status is the write-out's, since only it says
// the target lacks samples the progress counted.
struct WayOut {
    const char *name;
    std::string action;
    int width;
    size_t source;
    const char *call;
    int nth;  // of the calls of that kind on the target
    int error;
    int short_write;
    int number;
    size_t kept;  // samples left behind the header, if any
};

void PrintTo(const WayOut &c, std::ostream *os) { *os << c.name; }

class WriteOutOnTheWayOut : public ::testing::TestWithParam<WayOut> {};

TEST_P(WriteOutOnTheWayOut, BothFailuresToldInOrder)
{
    const WayOut &c = GetParam();
    Scratch s;
    const std::string source = pattern(c.source, 21);
    write_file(s.path("in"), source);
    Terminal::Options o{{"in", "out", c.action, std::to_string(c.width), "44100"}, "vt100",
                        s.dir()};
    o.env = {Shim, "KELVO_FAULT_FILES=out", std::string("KELVO_FAULT_CALL=") + c.call,
             env("KELVO_FAULT_NTH", c.nth), env("KELVO_FAULT_ERRNO", c.error),
             "KELVO_FAULT_FIRED=" + s.path("fired")};
    if (c.short_write > 0)
        o.env.push_back(env("KELVO_FAULT_SHORT", c.short_write));
    Outcome r = run_kelvo(o);
    ASSERT_TRUE(exists(s.path("fired")));

    const std::string second = c.number == 434 ? "`Put' failed on file `out' - nothing written"
                                               : "error when writing to file `out'";
    EXPECT_EQ(r.err, report("attempt to read past end of file `in'", 454) + report(second, c.number));
    EXPECT_EQ(r.status, c.number % 256);
    std::string expected = reversed(source, c.width).substr(0, c.kept);
    if (c.action == "2wav")
        expected = wave_header(uint32_t(c.kept), 44100, uint16_t(c.width)) + expected;
    EXPECT_TRUE(read_file(s.path("out")) == expected)
        << "target of " << size_of(s.path("out")) << " bytes, expected " << expected.size();
}

const WayOut WayOut_cases[] = {
    {"DiskFull16", "2sd", 16, 100001, "write", 1, ENOSPC, 0, 434, 0},
    {"QuotaExceeded24", "2sd", 24, 100000, "write", 1, EDQUOT, 0, 434, 0},
    {"IoError24Wav", "2wav", 24, 100000, "write", 2, EIO, 0, 466, 0},
    {"TooLarge16Wav", "2wav", 16, 100001, "write", 2, EFBIG, 0, 466, 0},
    // Cut inside a sample: the target ends on the last whole one.
    {"ShortThenDiskFull24", "2sd", 24, 100000, "write", 1, ENOSPC, 50000, 434, 49998},
    {"ShortThenIoError16Wav", "2wav", 16, 100001, "write", 2, EIO, 50001, 466, 50000},
    {"CloseIoError16", "2sd", 16, 100001, "close", 1, EIO, 0, 466, 100000},
    {"CloseDiskFull24Wav", "2wav", 24, 100000, "close", 2, ENOSPC, 0, 434, 99999},
};

INSTANTIATE_TEST_SUITE_P(Table, WriteOutOnTheWayOut, ::testing::ValuesIn(WayOut_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// The header's sizes cannot be rewritten at the end: on a complete run a
// write failure like any other, reported once; after another failure one
// more line, the cause's status kept. The header keeps its first sizes.
struct Rewrite {
    const char *name;
    size_t source;
    int error;
    std::string err;
    int status;
};

void PrintTo(const Rewrite &c, std::ostream *os) { *os << c.name; }

class HeaderRewriteFails : public ::testing::TestWithParam<Rewrite> {};

TEST_P(HeaderRewriteFails, ToldWithoutHidingTheCause)
{
    const Rewrite &c = GetParam();
    Scratch s;
    const std::string source = pattern(c.source, 28);
    write_file(s.path("in"), source);
    Terminal::Options o{{"in", "out", "2wav", "16", "44100"}, "vt100", s.dir()};
    o.env = {Shim, "KELVO_FAULT_FILES=out", "KELVO_FAULT_CALL=pwrite", "KELVO_FAULT_NTH=1",
             env("KELVO_FAULT_ERRNO", c.error), "KELVO_FAULT_FIRED=" + s.path("fired")};
    Outcome r = run_kelvo(o);
    ASSERT_TRUE(exists(s.path("fired")));

    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(read_file(s.path("out")) ==
                wave_header(uint32_t(c.source), 44100, 16) + reversed(source, 16));
}

const Rewrite Rewrite_cases[] = {
    {"CompleteRunDiskFull", 30000, ENOSPC,
     report("`Put' failed on file `out' - nothing written", 434), 434 % 256},
    {"CompleteRunIoError", 30000, EIO, report("error when writing to file `out'", 466), 466 % 256},
    {"AfterSourceEndedInsideSample", 30001, EIO,
     report("attempt to read past end of file `in'", 454) +
         report("error when writing to file `out'", 466),
     454 % 256},
};

INSTANTIATE_TEST_SUITE_P(Table, HeaderRewriteFails, ::testing::ValuesIn(Rewrite_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// The write-out fails and the header's rewrite fails too: each is told, the
// cause first, then the write-out, then the rewrite; the status is the
// write-out's. The header keeps its first sizes.
struct Both {
    const char *name;
    size_t source;
    int nth;       // the failing write, the header's the first
    size_t held;   // samples behind the header
    std::string err;
};

void PrintTo(const Both &c, std::ostream *os) { *os << c.name; }

class WriteOutAndRewriteFail : public ::testing::TestWithParam<Both> {};

TEST_P(WriteOutAndRewriteFail, EachTold)
{
    const Both &c = GetParam();
    Scratch s;
    const std::string source = pattern(c.source, 32);
    write_file(s.path("in"), source);
    Terminal::Options o{{"in", "out", "2wav", "16", "44100"}, "vt100", s.dir()};
    o.env = {Shim, "KELVO_FAULT_FILES=out", "KELVO_FAULT_CALL=write", env("KELVO_FAULT_NTH", c.nth),
             env("KELVO_FAULT_ERRNO", ENOSPC), env("KELVO_FAULT_PWRITE_ERRNO", EIO),
             "KELVO_FAULT_FIRED=" + s.path("fired")};
    Outcome r = run_kelvo(o);
    ASSERT_TRUE(exists(s.path("fired")));

    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, 434 % 256);
    EXPECT_TRUE(read_file(s.path("out")) == wave_header(uint32_t(c.source), 44100, 16) +
                                                reversed(source, 16).substr(0, c.held))
        << "target of " << size_of(s.path("out")) << " bytes";
}

const std::string Full = report("`Put' failed on file `out' - nothing written", 434);
const std::string Rewrite_failed = report("error when writing to file `out'", 466);

const Both Both_cases[] = {
    // The last 60 bytes fail, at the end of an otherwise complete run.
    {"AtTheEnd", 393276, 3, 393216, Full + Rewrite_failed},
    {"AfterSourceEndedInsideSample", 100001, 2, 0,
     report("attempt to read past end of file `in'", 454) + Full + Rewrite_failed},
};

INSTANTIATE_TEST_SUITE_P(Table, WriteOutAndRewriteFail, ::testing::ValuesIn(Both_cases),
                         [](const auto &info) { return std::string(info.param.name); });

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
    const std::string complete = converted(source, c.action, c.width);
    const std::string kept = c.action == "2wav" ? wav_cut_to(complete, c.kept, uint16_t(c.width))
                                                : complete.substr(0, c.kept);
    EXPECT_TRUE(read_file(s.path("out")) == kept)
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

// Someone else cuts the source short, or lengthens it, while the program
// reads it: the target holds what was read up to the new end, never bytes
// that were not there, and a header states that, not the length the source
// had at the start. An end inside a sample is a read past the end; one on a
// sample boundary just ends the run there.
struct Cut {
    const char *name;
    std::string action;
    int width;
    size_t length;  // the source's length after the cut
};

void PrintTo(const Cut &c, std::ostream *os) { *os << c.name; }

class SourceCutShort : public ::testing::TestWithParam<Cut> {};

TEST_P(SourceCutShort, TargetHoldsWhatWasThere)
{
    const Cut &c = GetParam();
    Scratch s;
    const std::string source = pattern(4 << 20, 17);
    write_file(s.path("in"), source);
    Terminal::Options o{{"in", "out", c.action, std::to_string(c.width), "44100"}, "vt100",
                        s.dir()};
    // Cut before the program's second read, when the first has brought less than the cut.
    o.env = {Shim, "KELVO_FAULT_FILES=in", "KELVO_FAULT_CUT=2:" + std::to_string(c.length),
             "KELVO_FAULT_FIRED=" + s.path("fired")};
    Outcome r = run_kelvo(o);
    ASSERT_TRUE(exists(s.path("fired")));

    // Cut short, or grown with zeros where the cut lies beyond the end.
    std::string after = source;
    after.resize(c.length, '\0');
    std::string expected = reversed(after, c.width);
    if (c.action == "2wav")
        expected = wave_header(uint32_t(expected.size()), 44100, uint16_t(c.width)) + expected;
    EXPECT_TRUE(read_file(s.path("out")) == expected)
        << "target of " << size_of(s.path("out")) << " bytes, expected " << expected.size();
    if (c.length % size_t(c.width / 8) != 0) {
        EXPECT_EQ(r.err, report("attempt to read past end of file `in'", 454));
        EXPECT_EQ(r.status, 198);
    } else {
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(std::find(r.screen.begin(), r.screen.end(),
                            std::to_string(c.length) + " byte"),
                  r.screen.end());
    }
}

const Cut Cut_cases[] = {
    {"InsideSample16", "2sd", 16, 3000001},
    {"OnSampleBoundary16", "2sd", 16, 3000000},
    {"InsideSample24", "2sd", 24, 3000001},
    {"OnSampleBoundary24", "2sd", 24, 3000000},
    {"InsideSample24Wav", "2wav", 24, 3000002},
    // Grown during the run: the header states the larger size.
    {"Grown16Wav", "2wav", 16, 5000000},
    {"GrownInsideSample24Wav", "2wav", 24, 5000001},
};

INSTANTIATE_TEST_SUITE_P(Table, SourceCutShort, ::testing::ValuesIn(Cut_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// Closed standard descriptors: the files the program opens must not take
// their place, or console output and the report would land in the target;
// also where no /dev/null can stand in for them.
struct Closed {
    const char *name;
    std::vector<int> fds;
    std::string action;
    size_t length;
    int status;
    bool without_dev_null;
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
    o.without_dev_null = c.without_dev_null;
    if (c.without_dev_null && geteuid() != 0)
        GTEST_SKIP() << "a mount namespace needs root";
    Outcome r = run_kelvo(o);
    if (c.without_dev_null && r.status == 125)
        GTEST_SKIP() << "no private mount namespace here to hide /dev/null in";

    EXPECT_EQ(r.status, c.status);
    if (std::find(c.fds.begin(), c.fds.end(), 2) == c.fds.end()) {
        EXPECT_EQ(r.err, c.status == 0 ? "" : report("attempt to read past end of file `in'", 454));
    }
    EXPECT_TRUE(read_file(s.path("out")) == converted(source.substr(0, source.size() / 2 * 2), c.action, 16))
        << "target of " << size_of(s.path("out")) << " bytes";
}

const Closed Closed_cases[] = {
    // A failure ends the console while the target is still open.
    {"InputAndOutput", {0, 1}, "2sd", 10001, 198, false},
    {"OutputAndError", {1, 2}, "2sd", 10001, 198, false},
    {"AllThreeWav", {0, 1, 2}, "2wav", 9999, 198, false},
    {"AllThreeComplete", {0, 1, 2}, "2sd", 10000, 0, false},
    {"InputAndOutputNoDevNull", {0, 1}, "2sd", 10001, 198, true},
    {"OutputAndErrorNoDevNull", {1, 2}, "2sd", 10001, 198, true},
    {"AllThreeWavNoDevNull", {0, 1, 2}, "2wav", 9999, 198, true},
    {"AllThreeCompleteNoDevNull", {0, 1, 2}, "2sd", 10000, 0, true},
    {"InputOnlyNoDevNull", {0}, "2wav", 10001, 198, true},
    {"ErrorOnlyNoDevNull", {2}, "2sd", 10000, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Table, StandardDescriptorsClosed, ::testing::ValuesIn(Closed_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A stop that comes while the console starts, before the program could have
// set up anything else: the same stop as later on, with the terminal restored.
TEST(StopWhileConsoleStarts, EndsAsAnyStop)
{
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        Scratch s;
        write_file(s.path("in"), pattern(1000, 19));
        Terminal::Options o{{"in", "out", "2wav", "16", "44100"}, "xterm", s.dir()};
        o.env = {Shim, env("KELVO_FAULT_SIGNAL", sig)};
        Outcome r = run_kelvo(o);

        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.err, "");
        ASSERT_FALSE(r.alternate.empty()) << "the full-screen page was not left";
        EXPECT_EQ(r.alternate[0], sig == SIGINT ? "^C" : "");
        EXPECT_FALSE(exists(s.path("out")));
    }
}

}  // namespace
