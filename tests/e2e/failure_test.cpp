// Runs that end in a failure report: the exact line on standard error, the
// exit status, what the screen was left showing and what the target holds.
#include <fcntl.h>
#include <sys/stat.h>

#include "expected.h"
#include "files.h"
#include "terminal.h"

namespace {

// Runs kelvo into failures and compares everything it leaves behind. A table row names the files
// to prepare, the arguments, the expected message, number and screen, and a check of the files;
// one parameterized test body takes a row through setup, run and comparison in a scratch directory
// of its own. Separate tests below the table cover what a row cannot express: a loop over both
// widths, a pipe that needs a reader held open, and a program name passed in by the test. Small
// helpers build the source and the expected target from the same pattern, so the two must stay in
// step.
struct Failure {
    const char *name;
    std::function<void(const Scratch &)> setup;
    // In the order kelvo takes them: source, target, action, sample width, rate.
    std::vector<std::string> args;
    // Without the program's name and the number, which report() puts around it.
    std::string message;
    int number;
    // Only the rows from the top that hold text; screen_of() adds the blank ones.
    std::vector<std::string> screen;
    std::function<void(const Scratch &)> check;  // the files afterwards
    const char *linux_only = nullptr;  // why kelvo.exe has no such case
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Failure's namespace.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const Failure &c, std::ostream *os) { *os << c.name; }

class FailureReport : public ::testing::TestWithParam<Failure> {};

TEST_P(FailureReport, LineStatusScreenAndFiles)
{
    const Failure &f = GetParam();
    // Rows that leave out the last member get nullptr here and run on both systems.
    if (f.linux_only != nullptr && runs_windows())
        GTEST_SKIP() << f.linux_only;
    Scratch s;
    // The row's files must be there before the program starts, and its check runs only after the
    // program has ended.
    f.setup(s);
    // Under vt100 the text stays on the main screen, where r.screen can be compared; xterm would
    // switch to an alternate page and leave it again.
    Outcome r = run_kelvo({f.args, "vt100", s.dir()});

    EXPECT_EQ(r.err, report(f.message, f.number));
    // An exit status keeps only the low eight bits of the number: 442 arrives as 442 - 256 = 186,
    // and 454 as 198.
    EXPECT_EQ(r.status, f.number % 256);
    // All 25 rows are compared, so a stray line further down fails the case as well.
    EXPECT_EQ(r.screen, screen_of(f.screen));
    f.check(s);
}

// Has the signature of both setup and check, so a row can use it in either place.
void nothing(const Scratch &) {}

// The 3 has to match the pattern(..., 3) calls in target_holds() and in the rows' own checks,
// which rebuild the source instead of remembering it.
void source(const Scratch &s, size_t length)
{
    write_file(s.path("in"), pattern(length, 3));
}

// The target holds the whole samples only, behind a header that states them.
std::function<void(const Scratch &)> target_holds(std::string action, int width, size_t length)
{
    // Captures by value, because the returned function is stored in the table and runs long after
    // these parameters are gone.
    return [=](const Scratch &s) {
        std::string expected = reversed(pattern(length, 3), width);
        // The size comes from the converted bytes, not from the source: 4095 source bytes at width
        // 16 make 2047 samples, so the header states 4094.
        if (action == "2wav")
            expected = wave_header(uint32_t(expected.size()), 44100, uint16_t(width)) + expected;
        // Comparing inside EXPECT_TRUE keeps a mismatch from dumping both binary strings; the two
        // sizes are printed instead.
        EXPECT_TRUE(read_file(s.path("out")) == expected)
            << "target has " << size_of(s.path("out")) << " bytes, expected " << expected.size();
        EXPECT_EQ(read_file(s.path("in")), pattern(length, 3)) << "source changed";
    };
}

void no_target(const Scratch &s)
{
    EXPECT_FALSE(exists(s.path("out")));
}

// These strings must be defined above the table: globals of one source file are initialized in the
// order of their definition, and the rows copy them.
const std::string Start16 = "start (16 / 44100)...";
const std::string Start24 = "start (24 / 44100)...";
const std::string Header_line = "wave-header geschrieben";

// The percentages match bytes converted over source length, rounded to two places: 8192 of 8193 is
// 99.988 and shows as 99.99, 20480 of 20481 is 99.995 and carries to 100.00, 24576 of 30001 gives
// 81.92, and 12288 of 24575 gives 50.00. Changing a source length therefore means working out its
// progress row again.
const Failure Failures[] = {
    {"MissingSourceSd", nothing, {"nothere", "out", "2sd", "16", "44100"},
     "file `nothere' cannot be opened for reading", 442, {Start16}, no_target},
    {"MissingSourceWav", nothing, {"nothere", "out", "2wav", "16", "44100"},
     "file `nothere' cannot be opened for reading", 442, {Start16}, no_target},
    {"MissingSourceKeepsExistingTarget",
     [](const Scratch &s) { write_file(s.path("out"), "keep me"); },
     {"nothere", "out", "2wav", "24", "44100"},
     "file `nothere' cannot be opened for reading", 442, {Start24},
     [](const Scratch &s) { EXPECT_EQ(read_file(s.path("out")), "keep me"); }},
    {"SourceIsDirectory", [](const Scratch &s) { mkdir(s.path("sub").c_str(), 0755); },
     {"sub", "out", "2sd", "16", "44100"}, "cannot open directory `sub'", 401, {Start16},
     no_target},
    {"SourceIsDirectoryWav", [](const Scratch &s) { mkdir(s.path("sub").c_str(), 0755); },
     {"sub", "out", "2wav", "16", "44100"}, "cannot open directory `sub'", 401, {Start16},
     no_target},
    {"TargetIsDirectorySd",
     [](const Scratch &s) { source(s, 100); mkdir(s.path("out").c_str(), 0755); },
     {"in", "out", "2sd", "16", "44100"}, "cannot open directory `out'", 401, {Start16},
     [](const Scratch &s) { EXPECT_EQ(read_file(s.path("in")), pattern(100, 3)); }},
    {"TargetIsDirectoryWav",
     [](const Scratch &s) { source(s, 100); mkdir(s.path("out").c_str(), 0755); },
     {"in", "out", "2wav", "16", "44100"}, "cannot open directory `out'", 401, {Start16},
     [](const Scratch &s) { EXPECT_EQ(read_file(s.path("in")), pattern(100, 3)); }},
    {"TargetInMissingDirectorySd", [](const Scratch &s) { source(s, 100); },
     {"in", "nodir/out", "2sd", "16", "44100"},
     "file `nodir/out' cannot be opened for writing", 443, {Start16},
     [](const Scratch &s) {
         // The missing parent directory must not be created on the way to the failure.
         EXPECT_FALSE(exists(s.path("nodir")));
         EXPECT_EQ(read_file(s.path("in")), pattern(100, 3));
     }},
    {"TargetInMissingDirectoryWav", [](const Scratch &s) { source(s, 100); },
     {"in", "nodir/out", "2wav", "24", "44100"},
     "file `nodir/out' cannot be opened for writing", 443, {Start24},
     [](const Scratch &s) {
         EXPECT_FALSE(exists(s.path("nodir")));
         EXPECT_EQ(read_file(s.path("in")), pattern(100, 3));
     }},
    {"EmptySourceSd", [](const Scratch &s) { source(s, 0); }, {"in", "out", "2sd", "16", "44100"},
     "attempt to read past end of file `in'", 454, {Start16}, target_holds("2sd", 16, 0)},
    {"EmptySourceWav", [](const Scratch &s) { source(s, 0); },
     {"in", "out", "2wav", "16", "44100"}, "attempt to read past end of file `in'", 454,
     {Start16, Header_line}, target_holds("2wav", 16, 0)},
    {"EmptySourceWav24", [](const Scratch &s) { source(s, 0); },
     {"in", "out", "2wav", "24", "96000"}, "attempt to read past end of file `in'", 454,
     {"start (24 / 96000)...", Header_line},
     [](const Scratch &s) { EXPECT_EQ(read_file(s.path("out")), wave_header(0, 96000, 24)); }},
    {"OneByte16", [](const Scratch &s) { source(s, 1); }, {"in", "out", "2sd", "16", "44100"},
     "attempt to read past end of file `in'", 454, {Start16}, target_holds("2sd", 16, 1)},
    {"OddLength16NoProgress", [](const Scratch &s) { source(s, 4095); },
     {"in", "out", "2sd", "16", "44100"}, "attempt to read past end of file `in'", 454, {Start16},
     target_holds("2sd", 16, 4095)},
    {"OddLength16Wav", [](const Scratch &s) { source(s, 4095); },
     {"in", "out", "2wav", "16", "44100"}, "attempt to read past end of file `in'", 454,
     {Start16, Header_line}, target_holds("2wav", 16, 4095)},
    // The last progress text stays on the screen when no count line follows.
    {"OddLength16LastProgress", [](const Scratch &s) { source(s, 8193); },
     {"in", "out", "2sd", "16", "44100"}, "attempt to read past end of file `in'", 454,
     {Start16, " 99.99 %"}, target_holds("2sd", 16, 8193)},
    {"OddLength16ProgressCarriesTo100", [](const Scratch &s) { source(s, 20481); },
     {"in", "out", "2wav", "16", "44100"}, "attempt to read past end of file `in'", 454,
     {Start16, Header_line, "100.00 %"}, target_holds("2wav", 16, 20481)},
    {"Width24ThreeKPlusOne", [](const Scratch &s) { source(s, 3001); },
     {"in", "out", "2sd", "24", "44100"}, "attempt to read past end of file `in'", 454, {Start24},
     target_holds("2sd", 24, 3001)},
    {"Width24ThreeKPlusTwo", [](const Scratch &s) { source(s, 8192); },
     {"in", "out", "2sd", "24", "44100"}, "attempt to read past end of file `in'", 454, {Start24},
     target_holds("2sd", 24, 8192)},
    {"Width24ThreeKPlusOneRoundsUp", [](const Scratch &s) { source(s, 30001); },
     {"in", "out", "2sd", "24", "44100"}, "attempt to read past end of file `in'", 454,
     {Start24, " 81.92 %"}, target_holds("2sd", 24, 30001)},
    {"Width24HalfWay", [](const Scratch &s) { source(s, 24575); },
     {"in", "out", "2sd", "24", "44100"}, "attempt to read past end of file `in'", 454,
     {Start24, " 50.00 %"}, target_holds("2sd", 24, 24575)},
    {"Width24ThreeKPlusTwoWav", [](const Scratch &s) { source(s, 24578); },
     {"in", "out", "2wav", "24", "44100"}, "attempt to read past end of file `in'", 454,
     {Start24, Header_line, " 99.99 %"}, target_holds("2wav", 24, 24578)},
    {"Width24OneByte", [](const Scratch &s) { source(s, 1); },
     {"in", "out", "2wav", "24", "44100"}, "attempt to read past end of file `in'", 454,
     {Start24, Header_line}, target_holds("2wav", 24, 1)},
    // Everything fits in the target's buffer: the disk is found full when the
    // target is closed, after the count line and before "ende".
    {"FullDiskSmall", [](const Scratch &s) { source(s, 1000); },
     {"in", "/dev/full", "2sd", "16", "44100"},
     "`Put' failed on file `/dev/full' - nothing written", 434, {Start16, "1000 byte"},
     [](const Scratch &s) { EXPECT_EQ(read_file(s.path("in")), pattern(1000, 3)); }},
    {"FullDiskHeader", [](const Scratch &s) { source(s, 1000); },
     {"in", "/dev/full", "2wav", "16", "44100"},
     "`Put' failed on file `/dev/full' - nothing written", 434, {Start16}, nothing},
    // The controlling terminal is the console's own, refused before it is written to.
    {"TargetIsTerminal", [](const Scratch &s) { source(s, 100); },
     {"in", "/dev/tty", "2sd", "16", "44100"}, "file `/dev/tty' is the console's output", 472,
     {Start16}, nothing, "Windows has no /dev/tty"},
};

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, FailureReport, ::testing::ValuesIn(Failures),
                         [](const auto &info) { return std::string(info.param.name); });

// A long run onto a full disk stops inside the conversion: no count line, no "ende".
TEST(FullDisk, LongRunStopsWithoutCountOrEnde)
{
    for (const char *width : {"16", "24"}) {
        SCOPED_TRACE(width);
        Scratch s;
        // 3 << 20 is 3145728 bytes, divisible by both 2 and 3, so the source ends on a whole
        // sample at either width and error 454 cannot take the place of the full disk.
        write_file(s.path("in"), pattern(3 << 20));
        Outcome r = run_kelvo({{"in", "/dev/full", "2sd", width, "44100"}, "vt100", s.dir()});

        EXPECT_EQ(r.err, report("`Put' failed on file `/dev/full' - nothing written", 434));
        EXPECT_EQ(r.status, 178);
        EXPECT_EQ(r.screen[0], std::string("start (") + width + " / 44100)...");
        // Progress text may stand in this row, so only the count line's word is ruled out here;
        // the blank row below rules out a following "ende".
        EXPECT_EQ(r.screen[1].find("byte"), std::string::npos) << r.screen[1];
        EXPECT_EQ(r.screen[2], "");
    }
}

// A new, empty target needs no positioning: a pipe takes 2sd's samples, while
// a terminal, which cannot be positioned either, is still refused above.
TEST(Seek, TargetIsPipe)
{
    // Under Wine a FIFO target's reader that does not read holds kelvo.exe's
    // end, and kelvo.exe refuses a pipe target anyway.
    if (runs_windows())
        GTEST_SKIP() << "kelvo.exe takes no pipe target";
    Scratch s;
    const std::string source = pattern(100);
    write_file(s.path("in"), source);
    // The pipe takes the target's name before the run, so the program opens it instead of creating
    // a file.
    ASSERT_EQ(mkfifo(s.path("out").c_str(), 0644), 0);
    // A reader keeps the program's open of the pipe from blocking.
    int reader = open(s.path("out").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Nothing drains the pipe during the run, so the source has to fit into the pipe's own buffer;
    // 100 bytes do. The reader stays open until after the read, since bytes waiting in a pipe are
    // lost once both ends are closed.
    Outcome r = run_kelvo({{"in", "out", "2sd", "16", "44100"}, "vt100", s.dir()});
    // Larger than the 100 bytes expected, so that surplus output would show up in n.
    char got[200];
    ssize_t n = read(reader, got, sizeof got);
    close(reader);

    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    // Stops the test on a short or failed read, before the next line builds a string from bytes
    // that were never filled in.
    ASSERT_EQ(n, 100);
    EXPECT_TRUE(std::string(got, 100) == reversed(source, 16));
}

// The report names the program exactly as it was invoked.
TEST(Report, UsesInvocationNameAsPassed)
{
    if (runs_windows())
        GTEST_SKIP() << "Windows names a program by the command line's first word only";
    // A bare name, a path that is not in its shortest form and a name with a space: none may be
    // resolved, shortened or split.
    for (std::string name : {"kelvo", "./bin/../kelvo", "k v"}) {
        SCOPED_TRACE(name);
        Scratch s;
        // The scratch directory stays empty, so the missing source brings about the report whose
        // first word is under test.
        Terminal::Options o{{"nothere", "out", "2sd", "16", "44100"}, "vt100", s.dir(), name};
        Outcome r = run_kelvo(o);
        // Spelled out because report() would begin the line with Program, not with the name passed
        // here.
        EXPECT_EQ(r.err, name + ": file `nothere' cannot be opened for reading (error #442)\n");
        EXPECT_EQ(r.status, 186);
    }
}

}  // namespace
