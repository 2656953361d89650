// Reading the source through the Linux file layer: reads of any size deliver
// every byte in order, also of a file that grows meanwhile, of one whose size
// reads 0, and of one cut short by someone else during the run.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "kelvo.h"
#include "linux.h"

namespace {

std::string Scratch(const char *name)
{
    const char *tmp = getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/kelvo-unit-" + std::to_string(getpid()) + "-" + name;
}

std::vector<T_byte> Muster(size_t n)
{
    std::vector<T_byte> b(n);
    for (size_t k = 0; k < n; ++k)
        b[k] = (T_byte)(k * 131 + (k >> 9));
    return b;
}

void Schreiben(const std::string &pfad, const std::vector<T_byte> &b, int flags = O_TRUNC)
{
    int fd = open(pfad.c_str(), O_WRONLY | O_CREAT | flags, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, b.data(), b.size()), (ssize_t)b.size());
    close(fd);
}

Text Name(const std::string &s)
{
    return Text{s.c_str(), s.size()};
}

// Everything the source delivers, read `stueck` bytes at a time; after the
// first read `danach` runs (to grow or cut the file).
std::vector<T_byte> Alles(Datei &f, T_laenge stueck, void (*danach)(const std::string &) = nullptr,
                          const std::string &pfad = "")
{
    std::vector<T_byte> gelesen;
    std::vector<T_byte> puffer(stueck);
    for (bool erstes = true;; erstes = false) {
        T_laenge n = Dat_einlesen(f, puffer.data(), stueck);
        if (n == 0)
            break;
        gelesen.insert(gelesen.end(), puffer.begin(), puffer.begin() + (long)n);
        if (erstes && danach != nullptr)
            danach(pfad);
    }
    return gelesen;
}

// Defined first, so that it runs before the others: the failure it leaves
// pending must not reach them.
TEST(Quelle, AMissingFileIsAFailure)
{
    Datei f = {};
    std::string pfad = Scratch("fehlt");
    Dat_oeffnen_lesen(f, Name(pfad));
    EXPECT_TRUE(Fehler_offen());
    EXPECT_FALSE(f.offen);
}

struct Stueck {
    const char *name;
    size_t laenge;
    T_laenge stueck;
};

void PrintTo(const Stueck &c, std::ostream *os) { *os << c.name; }

class Lesen : public ::testing::TestWithParam<Stueck> {};

TEST_P(Lesen, EveryByteInOrder)
{
    std::string pfad = Scratch("gross");
    std::vector<T_byte> inhalt = Muster(GetParam().laenge);
    Schreiben(pfad, inhalt);
    Datei f = {};
    Dat_oeffnen_lesen(f, Name(pfad));
    ASSERT_FALSE(Fehler_offen());
    EXPECT_EQ(Alles(f, GetParam().stueck), inhalt);
    EXPECT_FALSE(Fehler_offen());
    Dat_schliessen(f);
    unlink(pfad.c_str());
}

const Stueck Stuecke[] = {
    {"Empty", 0, 4096},
    {"OneByte", 1, 4096},
    {"SeveralBuffers", (5u << 20) + 7, 393216},
    {"OddPieces", 100003, 7},
};

INSTANTIATE_TEST_SUITE_P(Table, Lesen, ::testing::ValuesIn(Stuecke),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Quelle, BytesAppendedDuringTheRunAreReadToo)
{
    std::string pfad = Scratch("waechst");
    std::vector<T_byte> inhalt = Muster(3u << 20);
    Schreiben(pfad, inhalt);
    Datei f = {};
    Dat_oeffnen_lesen(f, Name(pfad));
    std::vector<T_byte> gelesen = Alles(f, 1u << 20, [](const std::string &p) { Schreiben(p, Muster(4096), O_APPEND); }, pfad);
    std::vector<T_byte> erwartet = inhalt;
    std::vector<T_byte> dazu = Muster(4096);
    erwartet.insert(erwartet.end(), dazu.begin(), dazu.end());
    EXPECT_EQ(gelesen, erwartet);
    EXPECT_FALSE(Fehler_offen());
    Dat_schliessen(f);
    unlink(pfad.c_str());
}

// Only bytes that were really in the file come back: nothing stands in for
// the part that vanished.
TEST(Quelle, CutShortDuringTheRunDeliversOnlyWhatWasThere)
{
    std::string pfad = Scratch("schrumpft");
    std::vector<T_byte> inhalt = Muster(1u << 20);
    Schreiben(pfad, inhalt);
    Datei f = {};
    Dat_oeffnen_lesen(f, Name(pfad));
    std::vector<T_byte> gelesen = Alles(f, 65536, [](const std::string &p) { ASSERT_EQ(truncate(p.c_str(), 100000), 0); }, pfad);
    EXPECT_EQ(gelesen, std::vector<T_byte>(inhalt.begin(), inhalt.begin() + 100000));
    EXPECT_FALSE(Fehler_offen());
    Dat_schliessen(f);
    unlink(pfad.c_str());
}

TEST(Quelle, AFileWhoseSizeReadsZeroIsReadToItsEnd)
{
    Datei f = {};
    Dat_oeffnen_lesen(f, Name("/proc/self/status"));
    EXPECT_EQ(Dat_groesse(f), 0);
    std::vector<T_byte> gelesen = Alles(f, 100);
    EXPECT_NE(std::string(gelesen.begin(), gelesen.end()).find("Name:"), std::string::npos);
    EXPECT_FALSE(Fehler_offen());
    Dat_schliessen(f);
}

}  // namespace
