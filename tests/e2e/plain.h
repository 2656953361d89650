// kelvo without a pseudo-terminal, as a script or cron starts it: standard
// output to a file of the scratch directory, to a pipe ("|") or to a device;
// standard error to a pipe of its own or into standard output; standard input
// from a file or from a pipe the test writes into.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include "emulator.h"
#include "expected.h"
#include "files.h"
#include "terminal.h"

struct Plain {
    int status;
    std::string out, err;  // out: what came through the pipe
};

struct Plain_options {
    std::vector<std::string> args;
    std::string dir;
    std::string out = "|";
    bool err_into_out = false;
    std::string term = "vt100";
    std::vector<std::string> env = {"LC_ALL=C"};
    std::string in = "/dev/null";  // a path, or "|" for in_bytes through a pipe
    std::string in_bytes;
    std::string err_file;          // standard error into this file instead of a pipe
};

inline Plain run_plain(const Plain_options &o)
{
    std::vector<std::string> argv;
    std::string program = Program;
    if (Emulator[0] != nullptr) {
        for (const char *const *e = Emulator; *e != nullptr; ++e)
            argv.push_back(*e);
        argv.insert(argv.end(), {"-0", Program});
        program = argv[0];
    }
    argv.push_back(Program);
    argv.insert(argv.end(), o.args.begin(), o.args.end());
    std::vector<std::string> env{"PATH=/usr/bin:/bin", "TERM=" + o.term};
    env.insert(env.end(), o.env.begin(), o.env.end());
    std::vector<char *> cargv = exec_list(argv), cenv = exec_list(env);

    // A kelvo that stops reading its input early must not end the test.
    signal(SIGPIPE, SIG_IGN);
    int out_pipe[2], err_pipe[2], in_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0 || pipe(in_pipe) != 0) {
        ADD_FAILURE() << "pipe";
        return {-1, "", ""};
    }
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(o.dir.c_str()) != 0)
            _exit(126);
        int fd = o.out == "|" ? out_pipe[1] : open(o.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        int err = o.err_file.empty() ? err_pipe[1] : open(o.err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o.err_into_out ? fd : err, 2);
        int input = o.in == "|" ? in_pipe[0] : open(o.in.c_str(), O_RDONLY);
        dup2(input, 0);
        for (int p : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1], in_pipe[0], in_pipe[1]})
            close(p);
        execve(program.c_str(), cargv.data(), cenv.data());
        _exit(127);
    }
    close(out_pipe[1]);
    close(err_pipe[1]);
    close(in_pipe[0]);
    size_t written = 0;
    if (o.in != "|" || o.in_bytes.empty()) {
        close(in_pipe[1]);
        in_pipe[1] = -1;
    }
    Plain r{-1, "", ""};
    pollfd fds[3] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}, {in_pipe[1], POLLOUT, 0}};
    std::string *into[2] = {&r.out, &r.err};
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        if (poll(fds, 3, 30000) <= 0) {
            ADD_FAILURE() << "kelvo did not end";
            kill(pid, SIGKILL);
            break;
        }
        for (int k = 0; k < 2; ++k) {
            if (fds[k].fd < 0 || fds[k].revents == 0)
                continue;
            char buf[4096];
            ssize_t n = read(fds[k].fd, buf, sizeof buf);
            if (n > 0) {
                into[k]->append(buf, size_t(n));
            } else {
                close(fds[k].fd);
                fds[k].fd = -1;
            }
        }
        if (fds[2].fd >= 0 && fds[2].revents != 0) {
            ssize_t n = write(fds[2].fd, o.in_bytes.data() + written,
                              std::min<size_t>(o.in_bytes.size() - written, 4096));
            if (n > 0)
                written += size_t(n);
            if (n <= 0 || written == o.in_bytes.size()) {
                close(fds[2].fd);
                fds[2].fd = -1;
            }
        }
    }
    if (fds[2].fd >= 0)
        close(fds[2].fd);
    int st;
    waitpid(pid, &st, 0);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 1000 + WTERMSIG(st);
    return r;
}

// The lines of a plain text; a last one without its line end says so.
inline std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start) + " (no line end)");
    return lines;
}

inline Plain run_plain(const std::vector<std::string> &args, const std::string &dir, const std::string &out,
                       bool err_into_out = false, const std::string &term = "vt100",
                       const std::string &err_file = "")
{
    Plain_options o;
    o.err_file = err_file;
    o.args = args;
    o.dir = dir;
    o.out = out;
    o.err_into_out = err_into_out;
    o.term = term;
    return run_plain(o);
}
