/*
 * Makes the mono 16-bit samples the sound output plays, from a WAVE file's bytes or from a sine. A
 * file's chunks are walked first and decoded after, so format and data may come in either order.
 */
#include "wav_reader.h"

#include <algorithm>
#include <cmath>

namespace emacspeak {

namespace {

uint32_t Little(std::string_view bytes, size_t at, size_t width) {
    uint32_t value = 0;
    // Through unsigned char, or a byte of 0x80 and up would set the higher bits too; the caller
    // keeps `at + width` within `bytes`.
    for (size_t i = 0; i < width; ++i) value |= uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return value;
}

}  // namespace

std::optional<std::vector<int16_t>> ReadWav(std::string_view bytes, uint32_t rate) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return std::nullopt;
    uint32_t channels = 0, fileRate = 0;
    std::string_view data;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        // A chunk that claims more than the file holds is cut to what is there.
        const size_t size = std::min<size_t>(Little(bytes, at + 4, 4), bytes.size() - at - 8);
        const size_t body = at + 8;
        if (id == "fmt " && size >= 16) {
            if (Little(bytes, body, 2) != 1 || Little(bytes, body + 14, 2) != 16) return std::nullopt;
            channels = Little(bytes, body + 2, 2);
            fileRate = Little(bytes, body + 4, 4);
        } else if (id == "data") {
            data = bytes.substr(body, size);
        }
        // Chunks are padded to an even length: one of 5 bytes takes 6.
        at = body + size + (size & 1);
    }
    if (channels == 0 || fileRate == 0 || rate == 0) return std::nullopt;
    const size_t frames = data.size() / (2 * channels);
    const size_t count = static_cast<size_t>(uint64_t{frames} * rate / fileRate);
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        // From 22050 to 44100, outputs 0 and 1 both take frame 0, and output 2 takes frame 1.
        const size_t frame = static_cast<size_t>(uint64_t{i} * fileRate / rate);
        int32_t sum = 0;
        for (uint32_t c = 0; c < channels; ++c) {
            sum += static_cast<int16_t>(Little(data, (frame * channels + c) * 2, 2));
        }
        samples[i] = static_cast<int16_t>(sum / static_cast<int32_t>(channels));
    }
    return samples;
}

std::vector<int16_t> Tone(uint32_t hertz, uint32_t milliseconds, uint32_t rate) {
    const size_t count = static_cast<size_t>(uint64_t{milliseconds} * rate / 1000);
    // At 44100 that is 220 samples; a tone under 440 samples fades over half its length, and one
    // under two samples not at all, which avoids dividing by zero.
    const size_t fade = std::min<size_t>(rate / 200, count / 2);  // 5 ms
    std::vector<int16_t> samples(count);
    constexpr double kTwoPi = 6.283185307179586;
    for (size_t i = 0; i < count; ++i) {
        const double edge = fade == 0 ? 1.0 : std::min({1.0, double(i) / fade, double(count - 1 - i) / fade});
        samples[i] = static_cast<int16_t>(8000.0 * edge * std::sin(kTwoPi * hertz * double(i) / rate));
    }
    return samples;
}

}  // namespace emacspeak
