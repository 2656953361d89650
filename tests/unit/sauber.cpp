// Every test starts with no failure pending, as every run of the program
// does: the first failure is kept for the whole process, so without this a
// test that leaves one behind would fail the tests after it.
#include <gtest/gtest.h>

#include "kelvo.h"
#include "gemeinsam.h"

namespace {

class Sauber : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { Fehler_vergessen(); }
};

const bool Eingehaengt = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Sauber);
    return true;
}();

}  // namespace
