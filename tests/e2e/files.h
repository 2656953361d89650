// Files for one test: a fresh directory, sample data, the expected bytes.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class Scratch {
public:
    Scratch()
    {
        char name[] = "/tmp/kelvo-e2e-XXXXXX";
        if (mkdtemp(name) == nullptr)
            ADD_FAILURE() << "mkdtemp failed";
        dir_ = name;
    }
    ~Scratch()
    {
        // Permissions may have been taken away by the test; rm needs them back.
        std::string command = "chmod -R u+rwx '" + dir_ + "' 2>/dev/null; rm -rf '" + dir_ + "'";
        if (system(command.c_str()) != 0)
            fprintf(stderr, "could not remove %s\n", dir_.c_str());
    }
    const std::string &dir() const { return dir_; }
    std::string path(const std::string &name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

inline void write_file(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// At most the first limit bytes: a stopped multi-GiB run's target is checked by its start.
inline std::string read_file(const std::string &path, size_t limit = std::string::npos)
{
    std::ifstream in(path, std::ios::binary);
    if (limit != std::string::npos) {
        std::string start(limit, '\0');
        in.read(&start[0], std::streamsize(limit));
        start.resize(size_t(in.gcount()));
        return start;
    }
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The standard output of a host command, which must succeed.
inline std::string shell(const std::string &command)
{
    std::string out;
    FILE *p = popen(command.c_str(), "r");
    if (p == nullptr)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    int status = pclose(p);
    EXPECT_EQ(status, 0) << command;
    return out;
}

// The names in a folder, sorted, without . and ..
inline std::vector<std::string> listing(const std::string &dir)
{
    std::vector<std::string> names;
    DIR *d = opendir(dir.c_str());
    if (d == nullptr)
        return {"(cannot read " + dir + ")"};
    while (dirent *e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            names.push_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

inline bool exists(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

inline long long size_of(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (long long)st.st_size : -1;
}

// Bytes that differ inside every sample and from sample to sample, so a
// swapped, dropped or repeated byte shows.
inline std::string pattern(size_t length, uint32_t seed = 1)
{
    std::string bytes(length, '\0');
    uint32_t x = seed * 2654435761u + 12345;
    for (size_t i = 0; i < length; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        bytes[i] = char(x >> 24);
    }
    return bytes;
}

// The whole samples of the source with their bytes reversed; a trailing
// partial sample is left out.
inline std::string reversed(const std::string &source, int width)
{
    std::string out;
    size_t bytes = size_t(width / 8);
    for (size_t i = 0; i + bytes <= source.size(); i += bytes)
        for (size_t k = bytes; k > 0; --k)
            out += source[i + k - 1];
    return out;
}

inline std::string le32(uint32_t v)
{
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

inline std::string le16(uint16_t v)
{
    return {char(v), char(v >> 8)};
}

// A little-endian field of `length` bytes read back, as a header holds it.
inline uint32_t le_at(const std::string &bytes, size_t offset, int length)
{
    uint32_t v = 0;
    for (int k = length - 1; k >= 0; --k)
        v = v << 8 | uint8_t(bytes[offset + size_t(k)]);
    return v;
}

// The canonical 44-byte PCM header, built field by field.
inline std::string wave_header(uint32_t data_size, uint32_t rate, uint16_t bits, uint16_t channels = 1)
{
    uint16_t align = uint16_t(bits / 8 * channels);
    return "RIFF" + le32(data_size + 36) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(channels) +
           le32(rate) + le32(rate * align) + le16(align) + le16(bits) + "data" + le32(data_size);
}

// What a 2wav target of `length` bytes must hold when the run ended early:
// the complete run's samples up to that length, behind a header whose sizes
// state exactly the whole samples there.
inline std::string wav_cut_to(const std::string &complete, size_t length, uint16_t bits,
                              uint32_t rate = 44100)
{
    if (length < 44)
        return complete.substr(0, length);
    size_t data = (length - 44) / (bits / 8) * (bits / 8);
    return wave_header(uint32_t(data), rate, bits) + complete.substr(44, length - 44);
}
