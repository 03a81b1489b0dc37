#include "line_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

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

TEST(LineReader, ReportsTheEndOfInput) {
    PipeInput input("SPEAK\nhalf a block\n");
    LineReader reader(input.fd());
    EXPECT_EQ(reader.ReadLine(), std::string("SPEAK"));
    EXPECT_EQ(reader.ReadBlock(), std::nullopt);
    EXPECT_EQ(reader.ReadLine(), std::nullopt);
}

}  // namespace
}  // namespace speechd
