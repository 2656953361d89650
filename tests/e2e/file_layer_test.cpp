// Runs that a careless file layer gets wrong: source and target being one
// file, sizes past 32 bits, names past 255 characters, "" and "-", and a
// source that must never be opened for writing.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>

#include <regex>

#include "expected.h"
#include "fault_shim.h"
#include "files.h"
#include "terminal.h"

namespace {

// Each row reaches the one file "in" by two names, as source and as target, together with the
// action asked of the program.
struct SameFile {
    // Becomes the last part of the test's name through the generator at the instantiation, so it
    // must be unique within its table and hold only letters, digits and underscores.
    const char *name;
    std::string action;
    std::string source, target;  // names as given; "in" is the real file
};

// GoogleTest finds this through the namespace of the type and prints the case name in failures;
// without it the parameter would be shown as raw bytes.
void PrintTo(const SameFile &c, std::ostream *os) { *os << c.name; }

class SourceIsTarget : public ::testing::TestWithParam<SameFile> {};

TEST_P(SourceIsTarget, RefusedAndSourceUnchanged)
{
    const SameFile &c = GetParam();
    Scratch s;
    const std::string data = pattern(10000, 11);
    write_file(s.path("in"), data);
    ASSERT_EQ(link(s.path("in").c_str(), s.path("hard").c_str()), 0);
    // The link holds relative text, resolved from the directory the link lies in, so it leads to
    // the "in" beside it.
    ASSERT_EQ(symlink("in", s.path("soft").c_str()), 0);
    // Needed for the name "sub/../in", which resolves only while "sub" exists, since each
    // component of a path is looked up in turn.
    ASSERT_EQ(mkdir(s.path("sub").c_str(), 0755), 0);
    Outcome r = run_kelvo({{c.source, c.target, c.action, "16", "44100"}, "vt100", s.dir()});

    EXPECT_EQ(r.err, report("file `" + c.target + "' is the source file itself", 470));
    // The status is the low eight bits of the error number: 470 - 256 = 214. The other pairs in
    // these tests follow the same rule, such as 471 with 215 and 442 with 186.
    EXPECT_EQ(r.status, 214);
    EXPECT_EQ(r.screen, screen_of({"start (16 / 44100)..."}));
    // Comparing inside EXPECT_TRUE makes a failure print this short message and not two strings of
    // 10000 bytes.
    EXPECT_TRUE(read_file(s.path("in")) == data) << "source changed";
}

// Equal text gives away only the first two rows. "./in" and "sub/../in" need the path resolved,
// and a hard link is a full name of its own that only the file's identity (device and inode) ties
// to "in". Links stand on the source side in some rows and on the target side in others.
const SameFile Same_cases[] = {
    {"SameNameSd", "2sd", "in", "in"},
    {"SameNameWav", "2wav", "in", "in"},
    {"DotSlash", "2sd", "in", "./in"},
    {"ThroughDirectory", "2wav", "in", "sub/../in"},
    {"HardLinkSd", "2sd", "in", "hard"},
    {"HardLinkWav", "2wav", "hard", "in"},
    {"SymlinkSd", "2sd", "in", "soft"},
    {"SymlinkWav", "2wav", "soft", "in"},
};

INSTANTIATE_TEST_SUITE_P(Table, SourceIsTarget, ::testing::ValuesIn(Same_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// The target's name made another name of the source after the name was
// checked, as another program could meanwhile: the target as opened is found
// to be the source, which keeps every byte.
struct LinkedLater {
    const char *name;
    std::string action;
    std::string link;  // KELVO_FAULT_LINK's call, count and kind
    // The lines already drawn when the refusal comes; a later refusal leaves more of them.
    std::vector<std::string> screen;
};

void PrintTo(const LinkedLater &c, std::ostream *os) { *os << c.name; }

class TargetBecomesSource : public ::testing::TestWithParam<LinkedLater> {};

TEST_P(TargetBecomesSource, RefusedAndSourceUnchanged)
{
    const LinkedLater &c = GetParam();
    Scratch s;
    const std::string data = pattern(10000, 12);
    write_file(s.path("in"), data);
    // A separate file at first, so source and target really differ until the link replaces the
    // name during the run.
    write_file(s.path("out"), "an older take");
    Terminal::Options o{{"in", "out", c.action, "16", "44100"}, "vt100", s.dir()};
    // The case's text sits in the middle of the setting: "lseek:2:hard" gives
    // KELVO_FAULT_LINK=lseek:2:hard:out:in.
    o.env = {Shim, "KELVO_FAULT_FILES=in:out", "KELVO_FAULT_LINK=" + c.link + ":out:in",
             "KELVO_FAULT_FIRED=" + s.path("fired")};
    Outcome r = run_kelvo(o);

    // Checked before the results: if the program's calls change so that the counted one no longer
    // occurs, the test stops here and does not go on to judge a run in which nothing was swapped.
    ASSERT_TRUE(exists(s.path("fired")));
    EXPECT_EQ(r.err, report("file `out' is the source file itself", 470));
    EXPECT_EQ(r.status, 214);
    EXPECT_EQ(r.screen, screen_of(c.screen));
    // The size in the message tells a source that was cut short from one overwritten in place.
    EXPECT_TRUE(read_file(s.path("in")) == data)
        << "source changed, " << size_of(s.path("in")) << " bytes";
}

// Must stay above the table, which copies it while being initialized; objects at namespace scope
// in one source file are initialized in the order they are written.
const std::string Start = "start (16 / 44100)...";

// A "2wav" run opens the target once for the header and again for the samples, so it has cases at
// open:3 that "2sd" lacks, and there the header's line is already on the screen.
const LinkedLater Linked_cases[] = {
    // At the seek back to the source's start, after its first bytes were read.
    {"HardLinkAtSeekBackSd", "2sd", "lseek:2:hard", {Start}},
    {"HardLinkAtSeekBackWav", "2wav", "lseek:2:hard", {Start}},
    // At the target's first open: the samples', or the header's.
    {"HardLinkAtCreateSd", "2sd", "open:2:hard", {Start}},
    {"HardLinkAtCreateWav", "2wav", "open:2:hard", {Start}},
    {"SymlinkAtCreateSd", "2sd", "open:2:soft", {Start}},
    // Once the header is written, as the target is opened again for the samples.
    {"HardLinkAtSamplesWav", "2wav", "open:3:hard", {Start, "wave-header geschrieben"}},
    {"SymlinkAtSamplesWav", "2wav", "open:3:soft", {Start, "wave-header geschrieben"}},
};

INSTANTIATE_TEST_SUITE_P(Table, TargetBecomesSource, ::testing::ValuesIn(Linked_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A wave header holds sizes in 32 bits: the RIFF size, source + 36, must fit.
struct TooLarge {
    const char *name;
    long long length;
};

void PrintTo(const TooLarge &c, std::ostream *os) { *os << c.name; }

class TooLargeForHeader : public ::testing::TestWithParam<TooLarge> {};

TEST_P(TooLargeForHeader, RefusedBeforeTargetIsTouched)
{
    Scratch s;
    write_file(s.path("big"), "");
    // Growing the empty file by truncate() leaves a hole, so gigabytes of length need hardly any
    // disk space where the file system supports sparse files.
    ASSERT_EQ(truncate(s.path("big").c_str(), GetParam().length), 0);
    Outcome r = run_kelvo({{"big", "out", "2wav", "16", "44100"}, "vt100", s.dir()});
    EXPECT_EQ(r.err, report("file `big' is too large for a wave header", 471));
    EXPECT_EQ(r.status, 215);
    EXPECT_EQ(r.screen, screen_of({"start (16 / 44100)..."}));
    EXPECT_FALSE(exists(s.path("out")));

    // The first run shows that no target is created; this one shows that an existing target is not
    // emptied before the refusal.
    write_file(s.path("out"), "older target");
    r = run_kelvo({{"big", "out", "2wav", "24", "44100"}, "vt100", s.dir()});
    EXPECT_EQ(r.status, 215);
    EXPECT_EQ(read_file(s.path("out")), "older target");
}

// 4294967260 + 36 is 4294967296, one more than 32 bits hold, though the data size alone would
// still fit. The second length itself wraps to 0, and 5 GiB wraps to 1073741824, which would pass
// for a plausible 1 GiB.
const TooLarge Too_large_cases[] = {
    {"RiffSizeJustOver", 4294967260LL},
    {"DataSizeOver", 4294967296LL},
    {"FarOver", 5LL << 30},
};

INSTANTIATE_TEST_SUITE_P(Table, TooLargeForHeader, ::testing::ValuesIn(Too_large_cases),
                         [](const auto &info) { return std::string(info.param.name); });

// The counts are 64-bit end to end: a source past 2 GiB converts and is counted exactly.
TEST(LargeSource, PastTwoGibibytesCountedExactly)
{
    Scratch s;
    // This is 2147483652, five past the largest signed 32-bit value; held in 32 bits it would read
    // as -2147483644. The extra 4 bytes also make it a multiple of 3, so it holds whole 24-bit
    // samples.
    const long long length = (2LL << 30) + 4;
    write_file(s.path("big"), "");
    ASSERT_EQ(truncate(s.path("big").c_str(), length), 0);
    Outcome r = run_kelvo({{"big", "/dev/null", "2sd", "24", "44100"}, "vt100", s.dir()});

    EXPECT_EQ(r.screen, screen_of({"start (24 / 44100)...", "2147483652 byte", "ende"}));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

// Directories whose names, with the file name, run past 255 characters. A
// decoy sits where a name cut to 255 characters would land.
class LongNames : public ::testing::Test {
protected:
    // Each directory adds 121 characters, giving 242, and each file name 47 more, giving 289 in
    // total. Cut to 255, a name keeps 13 characters of its last part, so the decoys are 13 times
    // "s" and 13 times "t" in the same deepest directory. Every single component stays below the
    // usual limit of 255, so the system accepts the full paths.
    void SetUp() override
    {
        deep_ = "";
        std::string dir = s_.dir();
        for (char c : {'a', 'b'}) {
            std::string part(120, c);
            deep_ += part + "/";
            // mkdir() creates only the last component, so the outer directory has to be made
            // before the inner one.
            ASSERT_EQ(mkdir((dir + "/" + deep_).c_str(), 0755), 0);
        }
        source_ = deep_ + std::string(40, 's') + "-source";
        target_ = deep_ + std::string(40, 't') + "-target";
        // Were a name no longer than 255, substr(0, 255) would return it whole and the decoy would
        // overwrite the real source.
        ASSERT_GT(source_.size(), 255u);
        ASSERT_GT(target_.size(), 255u);
        write_file(s_.path(source_), pattern(6000, 21));
        write_file(s_.path(source_.substr(0, 255)), "decoy source");
        write_file(s_.path(target_.substr(0, 255)), "decoy target");
    }
    Scratch s_;
    std::string deep_, source_, target_;
};

TEST_F(LongNames, UsedWhole)
{
    for (std::string action : {"2sd", "2wav"}) {
        SCOPED_TRACE(action);
        Outcome r = run_kelvo({{source_, target_, action, "16", "44100"}, "vt100", s_.dir()});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        // The samples are expected with their bytes reversed for the given width; a wave file has
        // its header in front of the same data.
        std::string expected = reversed(pattern(6000, 21), 16);
        if (action == "2wav")
            expected = wave_header(6000, 44100, 16) + expected;
        EXPECT_TRUE(read_file(s_.path(target_)) == expected);
        EXPECT_EQ(read_file(s_.path(source_.substr(0, 255))), "decoy source");
        EXPECT_EQ(read_file(s_.path(target_.substr(0, 255))), "decoy target");
    }
}

TEST_F(LongNames, ReportedWhole)
{
    // Shares its first 255 characters with the source, so a program that cut the name would open
    // the decoy and report nothing.
    std::string missing = source_ + "-missing";
    Outcome r = run_kelvo({{missing, target_, "2sd", "16", "44100"}, "vt100", s_.dir()});
    EXPECT_EQ(r.err, report("file `" + missing + "' cannot be opened for reading", 442));
    EXPECT_EQ(r.status, 186);

    // Opening for writing can create a file but not the directory it lies in, so this fails
    // whatever the length. The message must carry all 454 characters.
    std::string nowhere = deep_ + "missing-dir/" + std::string(200, 'x');
    r = run_kelvo({{source_, nowhere, "2sd", "16", "44100"}, "vt100", s_.dir()});
    EXPECT_EQ(r.err, report("file `" + nowhere + "' cannot be opened for writing", 443));
    EXPECT_EQ(r.status, 187);
}

// "" and "-" are names like any other: no standard input or output.
struct Ordinary {
    const char *name;
    std::vector<std::string> args;
    // The text without the program's name and the newline, which the test adds, but with the error
    // number written out.
    std::string err;  // "" for a run that succeeds
    int status;
};

void PrintTo(const Ordinary &c, std::ostream *os) { *os << c.name; }

class OrdinaryNames : public ::testing::TestWithParam<Ordinary> {};

TEST_P(OrdinaryNames, NoStandardStreams)
{
    const Ordinary &c = GetParam();
    Scratch s;
    write_file(s.path("in"), pattern(2000, 2));
    Outcome r = run_kelvo({c.args, "vt100", s.dir()});
    EXPECT_EQ(r.err, c.err.empty() ? "" : Program + ": " + c.err + "\n");
    EXPECT_EQ(r.status, c.status);
    // Nothing but the console's own lines reached the terminal.
    EXPECT_EQ(r.screen[0], "start (16 / 44100)...");
    // The longest run draws four lines: start, header, byte count and end. From the fifth row on,
    // any text would be sample data or messages that strayed to the terminal.
    for (size_t i = 4; i < r.screen.size(); ++i)
        EXPECT_EQ(r.screen[i], "") << "row " << i + 1;
    if (c.status == 0) {
        bool wav = c.args[2] == "2wav";
        // The header's line pushes the byte count down one row in a "2wav" run.
        EXPECT_EQ(r.screen[wav ? 2 : 1], "2000 byte");
        // 2000 bytes of samples plus a header of 44 make 2044. A "-" is looked up here as a file
        // in the scratch directory.
        EXPECT_EQ(size_of(s.path(c.args[1])), wav ? 2044 : 2000);
    }
}

// Only "in" exists beforehand, so "-" fails as a source like any other absent name, while as a
// target it is simply created.
const Ordinary Ordinary_cases[] = {
    {"EmptySource", {"", "out", "2sd", "16", "44100"},
     "file `' cannot be opened for reading (error #442)", 186},
    {"EmptySourceWav", {"", "out", "2wav", "16", "44100"},
     "file `' cannot be opened for reading (error #442)", 186},
    {"DashSourceMissing", {"-", "out", "2sd", "16", "44100"},
     "file `-' cannot be opened for reading (error #442)", 186},
    {"EmptyTarget", {"in", "", "2sd", "16", "44100"},
     "file `' cannot be opened for writing (error #443)", 187},
    {"EmptyTargetWav", {"in", "", "2wav", "16", "44100"},
     "file `' cannot be opened for writing (error #443)", 187},
    {"DashTarget", {"in", "-", "2sd", "16", "44100"}, "", 0},
    {"DashTargetWav", {"in", "-", "2wav", "16", "44100"}, "", 0},
};

INSTANTIATE_TEST_SUITE_P(Table, OrdinaryNames, ::testing::ValuesIn(Ordinary_cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DashNames, AreFilesInTheWorkingDirectory)
{
    Scratch s;
    write_file(s.path("-"), pattern(3000, 8));
    // Source and target are both called "-", so they need different directories to be different
    // files.
    ASSERT_EQ(mkdir(s.path("d").c_str(), 0755), 0);
    Outcome r = run_kelvo({{"-", "d/-", "2wav", "24", "44100"}, "vt100", s.dir()});
    EXPECT_EQ(r.screen,
              screen_of({"start (24 / 44100)...", "wave-header geschrieben", "3000 byte", "ende"}));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(read_file(s.path("d/-")) ==
                wave_header(3000, 44100, 24) + reversed(pattern(3000, 8), 24));
}

// The open flags of the program's descriptor for the source, read from /proc
// while the run is under way; -1 when no descriptor names it.
int source_access_mode(int pid, const std::string &source)
{
    // The links under /proc show resolved absolute paths, so the wanted name is resolved too;
    // otherwise a symbolic link in the scratch path would prevent a match.
    char wanted[PATH_MAX];
    if (realpath(source.c_str(), wanted) == nullptr)
        return -1;
    std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR *d = opendir(fds.c_str());
    if (d == nullptr)
        return -1;
    int mode = -1;
    while (dirent *e = readdir(d)) {
        char target[PATH_MAX];
        // readlink() adds no terminating zero, hence the byte kept free. The entries "." and ".."
        // are not links, so they fail here and are skipped.
        ssize_t n = readlink((fds + "/" + e->d_name).c_str(), target, sizeof target - 1);
        if (n <= 0)
            continue;
        target[n] = 0;
        if (wanted != std::string(target))
            continue;
        std::string info = read_file("/proc/" + std::to_string(pid) + "/fdinfo/" + e->d_name);
        std::smatch m;
        // The kernel prints the flags in octal. O_ACCMODE keeps just the access bits: 0100000
        // gives 0, O_RDONLY, and 0100002 gives 2, O_RDWR.
        if (std::regex_search(info, m, std::regex(R"(flags:\s*([0-7]+))")))
            mode = int(std::stoul(m[1], nullptr, 8) & O_ACCMODE);
    }
    closedir(d);
    return mode;
}

TEST(ReadOnlySource, OpenedForReadingOnly)
{
    Scratch s;
    write_file(s.path("in"), pattern(4096, 6));
    // The length, mostly a hole, keeps the run busy long enough to inspect its descriptors.
    ASSERT_EQ(truncate(s.path("in").c_str(), 4LL << 30), 0);
    // Permissions alone prove little, since root may open a 0444 file for writing; that is why the
    // descriptor's own mode is read below.
    ASSERT_EQ(chmod(s.path("in").c_str(), 0444), 0);
    struct stat before;
    ASSERT_EQ(stat(s.path("in").c_str(), &before), 0);

    Terminal t({{"in", "/dev/null", "2sd", "16", "44100"}, "vt100", s.dir()});
    // A percentage such as "3.07 %" shows that conversion is under way, so the source is open by
    // the time /proc is read.
    ASSERT_TRUE(t.wait_for([](const Terminal &t) {
        return std::regex_match(t.row(2), std::regex(R"( *\d+\.\d\d %)"));
    }));
    EXPECT_EQ(source_access_mode(t.pid(), s.path("in")), O_RDONLY);
    t.signal(SIGTERM);
    t.finish();
    EXPECT_EQ(t.status(), 255);

    struct stat after;
    ASSERT_EQ(stat(s.path("in").c_str(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    // Nanoseconds are compared as well, since a write within the same second would leave tv_sec
    // unchanged.
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_size, before.st_size);
}

TEST(ReadOnlySource, ConvertsCompletely)
{
    Scratch s;
    write_file(s.path("in"), pattern(9000, 12));
    ASSERT_EQ(chmod(s.path("in").c_str(), 0444), 0);
    Outcome r = run_kelvo({{"in", "out", "2wav", "24", "48000"}, "vt100", s.dir()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(read_file(s.path("out")) ==
                wave_header(9000, 48000, 24) + reversed(pattern(9000, 12), 24));
}

}  // namespace
