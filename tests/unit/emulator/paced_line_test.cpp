#include "paced_line.h"

#include <gtest/gtest.h>

#include <chrono>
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

// A long write taken a byte at a time, as the emulator's loop does at each
// byte time: every byte in order, in time linear in the length (erasing each
// from the front of the queue took hours for these 4 MB).
TEST(PacedLine, ALongWriteIsTakenByteByByteInLinearTime) {
    emulator::PacedLine line(80);
    std::string written(4 << 20, '\0');
    for (size_t i = 0; i < written.size(); ++i) written[i] = static_cast<char>('a' + i % 26);
    line.Write(written, 0);
    std::string taken;
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 1; line.NextDue(); ++i) {
        line.TakeDue(static_cast<double>(i) / 8, [&](char byte, double) { taken += byte; });
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(taken, written);
}

TEST(PacedLine, UnpacedTakesNothingOnItsOwn) { EXPECT_FALSE(emulator::PacedLine(0).paced()); }

}  // namespace
