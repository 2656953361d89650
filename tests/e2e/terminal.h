// Runs build/kelvo on the slave side of an 80x25 pseudo-terminal and reads
// what it draws through libvterm, the way a user's terminal would show it.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct VTerm;

struct Colour {
    bool is_default;
    int index;  // palette index, -1 for the default colour or a direct RGB colour
};

struct Cell {
    std::string text;  // UTF-8
    Colour fg, bg;
};

class Terminal {
public:
    struct Options {
        std::vector<std::string> args;  // after the program name
        std::string term = "vt100";     // "" leaves TERM out of the environment
        std::string dir;                // working directory of the child
        std::string argv0;              // the invocation name; the program path when empty
        int rows = 25, columns = 80;
        std::vector<std::string> env;   // added to the child's environment
        std::vector<int> closed;        // descriptors the child closes before exec
        long long file_limit = -1;      // RLIMIT_FSIZE in bytes; -1 leaves it alone
        bool without_dev_null = false;  // an empty /dev in a mount namespace of the child's own
        std::string program;            // what runs in the terminal; kelvo when empty
    };

    explicit Terminal(const Options &options);
    ~Terminal();
    Terminal(const Terminal &) = delete;
    Terminal &operator=(const Terminal &) = delete;

    // Pumps output until the predicate holds on the screen; false after the
    // timeout or when the program ended first without the predicate holding.
    bool wait_for(const std::function<bool(const Terminal &)> &ready, int timeout_ms = 20000);
    void send(const std::string &bytes);
    // Sends the interrupt key as a loaded machine's terminal may take it: the
    // output still queued is lost, as the kernel empties the queue on that key.
    void interrupt_losing_queued_output();
    void signal(int number);
    // Changes the window size as a user resizing the terminal would.
    void resize(int rows, int columns);
    // Pumps until the program has ended and its output is drained. A program
    // still running after the timeout is killed and the test fails.
    void finish(int timeout_ms = 30000);

    // Row 1 is the top row; trailing blanks are trimmed.
    std::string row(int number) const;
    std::vector<std::string> rows() const;
    Cell cell(int row, int column) const;

    // Rows as they were just before the alternate screen was left, for
    // terminals that show the run on a separate screen.
    const std::vector<std::string> &alternate_rows() const { return alternate_rows_; }

    const std::string &raw() const { return raw_; }
    const std::string &err() const { return err_; }
    bool exited() const { return done_; }
    // The exit status; 1000 + signal when the program was killed by a signal.
    int status() const { return status_; }
    int pid() const { return pid_; }
    // The terminal's line discipline flags (c_lflag) as the program left them.
    unsigned local_modes() const;

private:
    void start(const Options &options, const std::string &mark);
    char console_verdict(const std::string &mark);
    void pump(int timeout_ms);
    void feed(const char *bytes, size_t length);
    void feed_mapped(const char *bytes, size_t length);
    void reap(bool block);

    struct VTerm *vt_ = nullptr;
    int rows_, columns_;
    int master_ = -1;
    int err_fd_ = -1;
    int pid_ = -1;
    bool done_ = false;
    bool master_open_ = true;
    int status_ = -1;
    bool pc_charset_ = false;  // bytes above 0x7f are code page 437, as on the Linux console
    std::string raw_;
    std::string err_;
    std::string pending_;  // raw bytes not yet fed while a split escape sequence may be waiting
    std::vector<std::string> alternate_rows_;
};

// For wait_for: row `row` of the screen reads exactly `text`.
inline std::function<bool(const Terminal &)> row_is(int row, const std::string &text)
{
    return [=](const Terminal &t) { return t.row(row) == text; };
}

// The program under test is kelvo.exe under Wine: cases that need what only
// Linux has skip themselves there.
bool runs_windows();

// Convenience for the common case: run to the end, no interaction.
struct Outcome {
    std::vector<std::string> screen;
    std::vector<std::string> alternate;
    std::string raw, err;
    int status;
};
Outcome run_kelvo(const Terminal::Options &options);

// An argument or environment list for execve, ending in a null pointer; it
// points into the strings, which must outlive it.
inline std::vector<char *> exec_list(std::vector<std::string> &strings)
{
    std::vector<char *> list;
    for (auto &s : strings)
        list.push_back(const_cast<char *>(s.c_str()));
    list.push_back(nullptr);
    return list;
}
