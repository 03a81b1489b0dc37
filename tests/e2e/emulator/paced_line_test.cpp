#include "paced_line.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Taken = std::vector<std::pair<char, double>>;

Taken TakeDue(emulator::PacedLine& line, double now) {
    Taken taken;
    line.TakeDue(now, [&](char byte, double at) { taken.emplace_back(byte, at); });
    return taken;
}

// 80 baud: an eighth of a second a byte, exact in binary.
TEST(PacedLine, DeliversOneByteAByteTimeAfterTheOther) {
    emulator::PacedLine line(80);
    line.Write("abc", 1.0);
    EXPECT_TRUE(TakeDue(line, 1.1).empty());
    EXPECT_EQ(TakeDue(line, 1.3), (Taken{{'a', 1.125}, {'b', 1.25}}));
    // Written while the line is busy: after what is already on it.
    line.Write("d", 1.3);
    EXPECT_EQ(TakeDue(line, 2.0), (Taken{{'c', 1.375}, {'d', 1.5}}));
    EXPECT_FALSE(line.NextDue());
    // An idle line starts at the write.
    line.Write("e", 3.0);
    EXPECT_EQ(line.NextDue(), 3.125);
}

TEST(PacedLine, APurgeDropsWhatIsStillOnItsWay) {
    emulator::PacedLine line(80);
    line.Write("abcd", 0);
    EXPECT_EQ(TakeDue(line, 0.2).size(), 1u);
    EXPECT_EQ(line.Drop(), 3u);
    EXPECT_FALSE(line.NextDue());
    line.Write("e", 0.5);
    EXPECT_EQ(TakeDue(line, 1), (Taken{{'e', 0.625}}));
}

TEST(PacedLine, UnpacedTakesNothingOnItsOwn) { EXPECT_FALSE(emulator::PacedLine(0).paced()); }

}  // namespace
