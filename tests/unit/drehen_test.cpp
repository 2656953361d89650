// The in-place sample loops against the plain definition: every copy the
// program carries (one per instruction set, whichever this processor would
// pick), both widths, every count around their round sizes and at every
// alignment of the buffer. A vector round that stores before it has loaded all
// it needs garbles the samples; one that runs on past the last sample garbles
// the bytes behind them or reads memory that is not there.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "gemeinsam.h"
#include "kelvo.h"

namespace {

std::vector<T_byte> Gedreht(const std::vector<T_byte> &b, size_t breite)
{
    std::vector<T_byte> r(b.size());
    for (size_t s = 0; s + breite <= b.size(); s += breite)
        for (size_t k = 0; k < breite; ++k)
            r[s + k] = b[s + breite - 1 - k];
    return r;
}

// One copy at one width.
struct Schleife {
    std::string name;
    size_t breite;
    void (*drehen)(T_byte *, T_laenge);
    const char *fassung;  // the instruction set the copy needs
    bool (*laeuft)();
};

void PrintTo(const Schleife &c, std::ostream *os) { *os << c.name; }

bool Immer() { return true; }

// Every row of the program's own table, and the public entries, which run the
// copy the program picked for this processor.
std::vector<Schleife> Schleifen()
{
    std::vector<Schleife> r;
    for (int k = 0; k < Fassungen_zahl; ++k) {
        const Fassung &f = Fassungen[k];
        r.push_back({std::string(f.name) + "_16", 2, f.drehen16, f.name, f.laeuft});
        r.push_back({std::string(f.name) + "_24", 3, f.drehen24, f.name, f.laeuft});
    }
    r.push_back({"chosen_16", 2, Drehen16, "", Immer});
    r.push_back({"chosen_24", 3, Drehen24, "", Immer});
    return r;
}

// Counts up to four 24-bit rounds of 20 samples past the n >= 26 edge (a
// round reads 16 bytes ahead) and six 16-bit rounds of 16; every count ends
// somewhere else inside a 32-byte, a 16-byte and a 60-byte block.
const size_t Hoechstzahl = 100;
const size_t Wache = 64;  // bytes behind the samples that must stay as they were

std::vector<T_byte> Muster(size_t n)
{
    std::vector<T_byte> b(n);
    for (size_t k = 0; k < n; ++k)
        b[k] = (T_byte)(k * 7 + 3);
    return b;
}

class Drehen : public ::testing::TestWithParam<Schleife> {
protected:
    void SetUp() override
    {
        if (!GetParam().laeuft())
            GTEST_SKIP() << "this processor has no " << GetParam().fassung;
    }
};

TEST_P(Drehen, InPlaceLikeThePlainDefinition)
{
    const Schleife &s = GetParam();
    for (size_t versatz = 0; versatz < 32; ++versatz) {
        for (size_t n = 0; n <= Hoechstzahl; ++n) {
            const size_t ende = versatz + n * s.breite;
            std::vector<T_byte> puffer = Muster(ende + Wache);
            const std::vector<T_byte> vorher = puffer;
            s.drehen(puffer.data() + versatz, (T_laenge)n);

            std::vector<T_byte> teil(vorher.begin() + (long)versatz, vorher.begin() + (long)ende);
            std::vector<T_byte> gedreht(puffer.begin() + (long)versatz, puffer.begin() + (long)ende);
            ASSERT_EQ(gedreht, Gedreht(teil, s.breite)) << n << " samples at offset " << versatz;
            ASSERT_TRUE(std::equal(puffer.begin(), puffer.begin() + (long)versatz, vorher.begin()))
                << "bytes before the samples changed: " << n << " samples at offset " << versatz;
            ASSERT_TRUE(std::equal(puffer.begin() + (long)ende, puffer.end(), vorher.begin() + (long)ende))
                << "bytes behind the samples changed: " << n << " samples at offset " << versatz;
        }
    }
}

// The samples right against memory that is not mapped, after them and before
// them: a load or store outside them ends the test with a fault.
TEST_P(Drehen, TouchesNothingOutsideTheSamples)
{
    const Schleife &s = GetParam();
    const size_t seite = (size_t)sysconf(_SC_PAGESIZE);
    ASSERT_GE(seite, Hoechstzahl * s.breite);
    void *karte = mmap(nullptr, 3 * seite, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(karte, MAP_FAILED);
    T_byte *daten = (T_byte *)karte + seite;
    ASSERT_EQ(mprotect(daten, seite, PROT_READ | PROT_WRITE), 0);

    for (bool am_ende : {true, false}) {
        for (size_t n = 0; n <= Hoechstzahl; ++n) {
            const size_t laenge = n * s.breite;
            T_byte *p = am_ende ? daten + seite - laenge : daten;
            const std::vector<T_byte> vorher = Muster(laenge);
            std::copy(vorher.begin(), vorher.end(), p);
            s.drehen(p, (T_laenge)n);
            ASSERT_EQ(std::vector<T_byte>(p, p + laenge), Gedreht(vorher, s.breite))
                << n << " samples " << (am_ende ? "ending at" : "starting at") << " a page's edge";
        }
    }
    munmap(karte, 3 * seite);
}

INSTANTIATE_TEST_SUITE_P(Table, Drehen, ::testing::ValuesIn(Schleifen()),
                         [](const auto &info) { return info.param.name; });

}  // namespace
