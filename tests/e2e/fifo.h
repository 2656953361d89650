// A named pipe in a test's directory, the test at one end of it.
#pragma once

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "terminal.h"

// A named pipe at one end of which the test stands: it writes a source, or
// reads a target. feed() waits for the program to read, the program kept
// drawing meanwhile; write_bytes() writes what fits the pipe at once.
class Fifo {
public:
    explicit Fifo(const std::string &path) : path_(path)
    {
        EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
    }
    ~Fifo() { close_end(); }

    bool open_writer(Terminal &t)
    {
        return t.wait_for([&](const Terminal &) {
            fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
            return fd_ >= 0;
        });
    }
    void open_reader() { fd_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }
    void write_bytes(const std::string &bytes)
    {
        // Below the pipe's capacity, so this never waits for the reader.
        ASSERT_EQ(write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void feed(Terminal &t, const std::string &bytes)
    {
        size_t done = 0;
        bool ok = t.wait_for([&](const Terminal &) {
            ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
            if (n > 0)
                done += size_t(n);
            return done == bytes.size();
        });
        ASSERT_TRUE(ok) << "the program took " << done << " of " << bytes.size() << " bytes";
    }
    // Bytes waiting in the pipe.
    int waiting() const
    {
        int n = 0;
        ioctl(fd_, FIONREAD, &n);
        return n;
    }
    // Everything until the writer closes its end.
    std::string drain(Terminal &t)
    {
        std::string all;
        char buf[65536];
        t.wait_for([&](const Terminal &) {
            for (;;) {
                ssize_t n = read(fd_, buf, sizeof buf);
                if (n > 0) {
                    all.append(buf, size_t(n));
                    continue;
                }
                return n == 0;
            }
        });
        return all;
    }
    void close_writer() { close_end(); }
    void close_end()
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

private:
    std::string path_;
    int fd_ = -1;
};

