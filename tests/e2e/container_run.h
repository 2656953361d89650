// kelvo with three arguments on a container: from a file, from bytes the test
// pipes in, or at the end of a shell pipeline behind the program that writes
// the container; and the samples an independent reader gets from a source.
#pragma once

#include "plain.h"

// A path or word for sh, in single quotes.
inline std::string quoted(const std::string &word)
{
    std::string q = "'";
    for (char c : word)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// kelvo SOURCE TARGET ACTION: from the file source, or with in_bytes given,
// from those bytes through a pipe as /dev/stdin.
inline Plain convert_by_header(const Scratch &s, const std::string &source, const std::string &target,
                               const std::string &action, const std::string *in_bytes = nullptr)
{
    Plain_options o;
    o.args = {in_bytes != nullptr ? "/dev/stdin" : source, target, action};
    o.dir = s.dir();
    o.out = "/dev/null";
    o.in = in_bytes != nullptr ? "|" : "/dev/null";
    if (in_bytes != nullptr)
        o.in_bytes = *in_bytes;
    return run_plain(o);
}

// kelvo with these arguments as sh runs it in the scratch directory:
// `before` ends in a pipe into kelvo or is empty, `after` redirects kelvo's
// descriptors, `then` takes what kelvo writes to its standard output. Its
// report and status are kept in kelvo.err and kelvo.status.
inline Plain kelvo_in_shell(const Scratch &s, const std::string &before, const std::string &args,
                            const std::string &after, const std::string &then = "")
{
    std::string kelvo;
    if (Emulator[0] != nullptr) {
        for (const char *const *e = Emulator; *e != nullptr; ++e)
            kelvo += quoted(*e) + " ";
        kelvo += "-0 " + quoted(Program) + " ";
    }
    kelvo += quoted(Program) + " " + args;
    const std::string command = "cd " + quoted(s.dir()) + " && " + before +
                                " { env -i PATH=/usr/bin:/bin TERM=vt100 LC_ALL=C " + kelvo + " " + after +
                                " 2>kelvo.err; echo $? >kelvo.status; }" + then;
    EXPECT_EQ(system(command.c_str()), 0) << command;
    Plain r{-1, "", read_file(s.path("kelvo.err"))};
    r.status = atoi(read_file(s.path("kelvo.status")).c_str());
    return r;
}

// `writer | kelvo /dev/stdin TARGET ACTION`, as a user types it: kelvo reads
// the pipe while the writer still writes.
inline Plain pipeline_into_kelvo(const Scratch &s, const std::string &writer, const std::string &target,
                                 const std::string &action)
{
    return kelvo_in_shell(s, writer + " |", "/dev/stdin " + quoted(target) + " " + action, ">/dev/null");
}

// The samples sox reads from a container, at their width in a PC's byte
// order, 8 bits unsigned as a WAVE holds them; -D: no dither.
inline std::string decoded_by_sox(const Scratch &s, const std::string &source, int width)
{
    const std::string raw = s.path("decoded-by-sox.raw");
    shell(std::string(SOX_PATH) + " -V1 -D " + quoted(s.path(source)) + " -t raw -e " +
          (width == 8 ? "unsigned" : "signed") + " -b " + std::to_string(width) + " -L " + quoted(raw));
    return read_file(raw);
}

// A table's source: a command that writes `take` in the scratch directory,
// as an encoder written elsewhere makes it, or bytes made in the test.
struct Take {
    std::string command;
    std::string (*bytes)();
};

inline void make_take(const Scratch &s, const Take &t)
{
    if (t.bytes != nullptr)
        write_file(s.path("take"), t.bytes());
    else
        shell("cd " + quoted(s.dir()) + " && " + t.command);
}
