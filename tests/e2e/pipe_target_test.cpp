// A pipe as target, named (mkfifo) or not (>(...) in bash), read by cat as
// flac or any reader would: from the start until the first end. 2sd always
// works; 2wav works when the header written first is true at the end, and
// otherwise the run ends with a failure that says the header cannot be mended.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "expected.h"
#include "fifo.h"
#include "files.h"
#include "terminal.h"
#include "fault_shim.h"

namespace {


// cat reading the target pipe into a file until its first end of input, so
// that a target closed and opened again would lose what came after.
class Reader {
public:
    // A named pipe at path; else an anonymous pipe whose writing end the
    // program gets as /dev/fd/N.
    Reader(const Scratch &s, bool named) : got_(s.path("got"))
    {
        int ends[2] = {-1, -1};
        if (named) {
            EXPECT_EQ(mkfifo(s.path("out").c_str(), 0644), 0);
            target_ = "out";
        } else {
            EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
            target_ = "/dev/fd/" + std::to_string(ends[1]);
        }
        pid_ = fork();
        if (pid_ == 0) {
            int in = named ? open(s.path("out").c_str(), O_RDONLY) : ends[0];
            int out = open(got_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0)
                _exit(126);
            execlp("cat", "cat", (char *)nullptr);
            _exit(127);
        }
        if (!named) {
            close(ends[0]);
            writer_ = ends[1];
            fcntl(writer_, F_SETFD, 0);
        }
    }
    ~Reader()
    {
        if (pid_ > 0)
            kill(pid_, SIGKILL), collect();
    }
    const std::string &target() const { return target_; }
    // Once the program has started: only it holds the writing end now.
    void started()
    {
        if (writer_ >= 0)
            close(writer_);
        writer_ = -1;
    }
    // What cat read, once it has ended.
    std::string got()
    {
        EXPECT_EQ(collect(), 0) << "cat failed";
        return read_file(got_);
    }

private:
    int collect()
    {
        int status = -1;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    std::string got_, target_;
    int writer_ = -1;
    pid_t pid_ = -1;
};

// An anonymous pipe holding the whole source, its writer closed: no size.
std::string source_pipe(const std::string &bytes)
{
    int ends[2];
    EXPECT_EQ(pipe2(ends, O_CLOEXEC), 0);
    EXPECT_EQ(write(ends[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(ends[1]);
    fcntl(ends[0], F_SETFD, 0);
    return "/dev/fd/" + std::to_string(ends[0]);
}

struct Case {
    const char *name;
    bool named;
    bool source_is_pipe;
    std::string action;
    int width;
    size_t source;
    size_t cut;  // > 0: another program cuts the source to this length meanwhile
    int status;
    std::string err;    // the report, with "T" for the target's name
    size_t header_data; // for 2wav: the data size the header states
    size_t samples;     // source bytes whose samples reach the reader
    int channels = 1;
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class PipeTarget : public ::testing::TestWithParam<Case> {};

const std::string Seek = "`SeekUpdate' seek failed on file `T'";

std::string named(std::string text, const std::string &target)
{
    size_t at = text.find("`T'");
    if (at != std::string::npos)
        text.replace(at, 3, "`" + target + "'");
    return text;
}

TEST_P(PipeTarget, ReaderGetsWhatTheStatusSays)
{
    const Case &c = GetParam();
    Scratch s;
    const std::string data = pattern(c.source, 31);
    write_file(s.path("in"), data);
    Reader reader(s, c.named);
    std::string source = c.source_is_pipe ? source_pipe(data) : "in";
    Terminal::Options o{{source, reader.target(), c.action, std::to_string(c.width), "44100"},
                        "vt100", s.dir()};
    if (c.channels != 1)
        o.args.push_back(std::to_string(c.channels));
    if (c.cut > 0)
        o.env = {Shim, "KELVO_FAULT_FILES=in", "KELVO_FAULT_CUT=2:" + std::to_string(c.cut)};
    Terminal t(o);
    reader.started();
    t.finish();

    EXPECT_EQ(t.status(), c.status);
    EXPECT_EQ(t.err(), named(c.err, reader.target()));
    std::string expected = reversed(data.substr(0, c.samples), c.width);
    if (c.action == "2wav")
        expected = wave_header(uint32_t(c.header_data), 44100, uint16_t(c.width),
                               uint16_t(c.channels)) + expected;
    const std::string got = reader.got();
    EXPECT_TRUE(got == expected) << "the reader got " << got.size() << " bytes, not "
                                 << expected.size();
}

const Case Cases[] = {
    // The header written first is true at the end: the source's size was
    // known and all of it converted.
    {"NamedSd16", true, false, "2sd", 16, 30000, 0, 0, "", 0, 30000},
    {"NamedWav24", true, false, "2wav", 24, 30000, 0, 0, "", 30000, 30000},
    {"AnonymousSd24", false, false, "2sd", 24, 30000, 0, 0, "", 0, 30000},
    {"AnonymousWav16", false, false, "2wav", 16, 30000, 0, 0, "", 30000, 30000},
    {"PipeSourceSd", true, true, "2sd", 16, 30000, 0, 0, "", 0, 30000},
    // A pipe's size is not known when the header is written: refused before
    // any sample, the reader left with an empty WAVE that says so.
    {"PipeSourceWav", true, true, "2wav", 16, 30000, 0, 175, report(Seek, 431), 0, 0},
    {"AnonymousPipeSourceWav", false, true, "2wav", 24, 30000, 0, 175, report(Seek, 431), 0, 0},
    // A source that ends inside a frame: the header written first states the
    // whole frames, which is all the run converts, so it stays true.
    {"EndsInsideSample", true, false, "2wav", 16, 30001, 0, 454 % 256,
     report("attempt to read past end of file `in'", 454), 30000, 30000},
    {"EndsInsideFrame24Stereo", true, false, "2wav", 24, 20000, 0, 454 % 256,
     report("attempt to read past end of file `in'", 454), 19998, 19998, 2},
    {"AnonymousEndsInsideFrameSix", false, false, "2wav", 16, 30010, 0, 454 % 256,
     report("attempt to read past end of file `in'", 454), 30000, 30000, 6},
    // The source ends otherwise than the header said: told after the cause,
    // or as the failure of an otherwise complete run.
    {"SourceCutMeanwhile", true, false, "2wav", 16, 100000, 50000, 175, report(Seek, 431),
     100000, 50000},
    {"SourceCutMeanwhileSd", true, false, "2sd", 16, 100000, 50000, 0, "", 0, 50000},
};

INSTANTIATE_TEST_SUITE_P(Table, PipeTarget, ::testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.name); });

// A stop while the reader lags: what was converted still reaches it, and the
// header, which states the whole source, is told to be wrong; the stop keeps
// its status.
TEST(PipeTargetStopped, HeaderToldWrong)
{
    Scratch s;
    const std::string data = pattern(1 << 20, 32);
    write_file(s.path("in"), data);
    Fifo target(s.path("out"));
    target.open_reader();
    Terminal t({{"in", "out", "2wav", "16", "44100"}, "vt100", s.dir()});
    // The pipe is full and the program waits for the reader.
    ASSERT_TRUE(t.wait_for([](const Terminal &t) { return t.row(3).find('%') != std::string::npos; }))
        << t.err() << ::testing::PrintToString(t.rows());
    t.send("\x03");
    const std::string got = target.drain(t);
    t.finish();

    EXPECT_EQ(t.status(), 255);
    EXPECT_EQ(t.err(), report("`SeekUpdate' seek failed on file `out'", 431));
    const std::string complete = wave_header(uint32_t(data.size()), 44100, 16) + reversed(data, 16);
    ASSERT_GT(got.size(), 44u);
    EXPECT_LT(got.size(), complete.size());
    EXPECT_EQ((got.size() - 44) % 2, 0u);
    EXPECT_TRUE(got == complete.substr(0, got.size()));
}

}  // namespace
