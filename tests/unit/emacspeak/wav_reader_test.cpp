#include "wav_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace emacspeak {
namespace {

std::string Little(uint32_t value, size_t width) {
    std::string bytes;
    for (size_t i = 0; i < width; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A WAVE file of `format` (1: PCM) with a chunk it does not know before its data.
std::string Wave(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data) {
    const std::string fmt = Little(format, 2) + Little(channels, 2) + Little(rate, 4) +
                            Little(rate * channels * bits / 8, 4) + Little(channels * bits / 8, 2) + Little(bits, 2);
    const std::string body = "WAVE" + std::string("fmt ") + Little(16, 4) + fmt + "LIST" + Little(3, 4) + "abc" +
                             std::string(1, '\0') + "data" + Little(static_cast<uint32_t>(data.size()), 4) + data;
    return "RIFF" + Little(static_cast<uint32_t>(body.size()), 4) + body;
}

TEST(WavReader, AveragesTheChannelsAndTakesTheSamplesToTheOutputsRate) {
    // Two stereo frames at 22050 Hz: (100, 300) and (-100, -301).
    const std::string data = Little(100, 2) + Little(300, 2) + Little(0xFF9C, 2) + Little(0xFED3, 2);
    EXPECT_EQ(ReadWav(Wave(1, 2, 22050, 16, data), 44100), (std::vector<int16_t>{200, 200, -200, -200}));
    EXPECT_EQ(ReadWav(Wave(1, 2, 22050, 16, data), 22050), (std::vector<int16_t>{200, -200}));
    // A data chunk that claims more than the file holds gives what is there.
    std::string cut = Wave(1, 1, 44100, 16, Little(7, 2) + Little(8, 2));
    cut.resize(cut.size() - 1);
    EXPECT_EQ(ReadWav(cut, 44100), (std::vector<int16_t>{7}));
}

TEST(WavReader, RefusesWhatIsNot16BitPcmWave) {
    for (const std::string& bytes : {Wave(3, 1, 44100, 32, Little(0, 4)), Wave(1, 1, 44100, 8, "ab"),
                                     std::string("RIFF\0\0\0\0AVI ", 12), std::string("RIFF"), std::string()}) {
        EXPECT_FALSE(ReadWav(bytes, 44100)) << bytes.size();
    }
}

TEST(Tone, LastsAsLongAsAskedAndStartsAndEndsInSilence) {
    const std::vector<int16_t> tone = Tone(500, 75, 44100);
    ASSERT_EQ(tone.size(), 3307u);
    EXPECT_EQ(tone.front(), 0);
    EXPECT_LT(std::abs(tone.back()), 100);
    EXPECT_GT(*std::max_element(tone.begin(), tone.end()), 7000);
}

}  // namespace
}  // namespace emacspeak
