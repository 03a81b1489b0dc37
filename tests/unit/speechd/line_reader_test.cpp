#include "line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

namespace speechd {
namespace {

// The reader over a pipe that holds `input` and then ends.
class PipeInput {
public:
    explicit PipeInput(const std::string& input) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        EXPECT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
        close(fds[1]);
        fd_ = fds[0];
    }
    ~PipeInput() { close(fd_); }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

struct BlockCase {
    const char* input;
    std::vector<std::string> lines;
    const char* after;  // the line that follows the block
};

class DataBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(DataBlock, EndsAtTheDotLineAndUndoesDoubledDots) {
    PipeInput input(GetParam().input);
    LineReader reader(input.fd());
    EXPECT_EQ(reader.ReadBlock(), GetParam().lines);
    EXPECT_EQ(reader.ReadLine(), std::string(GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(Cases, DataBlock,
                         ::testing::Values(BlockCase{"rate=5\npitch=-3\n.\nSPEAK\n", {"rate=5", "pitch=-3"}, "SPEAK"},
                                           BlockCase{".\nnext\n", {}, "next"},
                                           BlockCase{"..\n..<mark/> x\n...\n.\nQUIT\n", {".", ".<mark/> x", ".."}, "QUIT"},
                                           BlockCase{"a.\n .\n.\nlast", {"a.", " ."}, "last"}));

// Lines longer than any one read, between many short ones, come out whole
// and in order however the reader keeps its buffer.
TEST(LineReader, ReadsLongLinesAndManyShortOnesWhole) {
    std::vector<std::string> lines;
    std::string input;
    for (int i = 0; i < 3000; ++i) {
        lines.push_back(i % 1000 == 999 ? std::string(150000, static_cast<char>('a' + i % 26)) : std::to_string(i));
        input += lines.back() + "\n";
    }
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(input.data(), 1, input.size(), file), input.size());
    std::fflush(file);
    std::rewind(file);
    LineReader reader(fileno(file));
    for (const std::string& line : lines) ASSERT_EQ(reader.ReadLine(), line);
    EXPECT_EQ(reader.ReadLine(), std::nullopt);
    std::fclose(file);
}

TEST(LineReader, ReportsTheEndOfInput) {
    PipeInput input("SPEAK\nhalf a block\n");
    LineReader reader(input.fd());
    EXPECT_EQ(reader.ReadLine(), std::string("SPEAK"));
    EXPECT_EQ(reader.ReadBlock(), std::nullopt);
    EXPECT_EQ(reader.ReadLine(), std::nullopt);
}

}  // namespace
}  // namespace speechd
