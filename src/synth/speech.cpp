// The speech stream: the host's text with its index marks rewritten, sent
// through the output character table in one write.
#include <cstdlib>
#include <cstring>

#include "common/ascii.h"
#include "driver/talvern_tts.h"
#include "serial/comm_port.h"
#include "synth/device_strings.h"
#include "synth/speech_buffer_size.h"

namespace {
constexpr char kMark = '\x1b';
constexpr size_t kCommandLength = sizeof device::kIndexCommand - 1;

// The mark starting after an ESC: its number, and where the text goes on
// (after the closing ESC, or at the end when there is none).
const char* ReadMark(const char* afterEsc, int32_t& number) {
    number = ascii::ParseInteger(afterEsc, nullptr, 10);
    const char* close = std::strchr(afterEsc, kMark);
    return close != nullptr ? close + 1 : afterEsc + std::strlen(afterEsc);
}
}  // namespace

int32_t TalvernTTS::Speak(const char* text) noexcept {
    if (text == nullptr || text[0] == '\0') return 0;  // a null text is an empty one
    size_t needed = 0;
    const bool fits = SpeechBufferSize(std::strlen(text), needed);
    if (!fits || needed > speechCapacity) {
        char* grown = fits ? static_cast<char*>(std::realloc(speechBuffer, needed)) : nullptr;
        if (grown == nullptr) {
            // No room for the text: send nothing, but keep the position the
            // host will ask about.
            for (const char* p = text; (p = std::strchr(p, kMark)) != nullptr;) p = ReadMark(p + 1, lastIndex);
            return 0;
        }
        speechBuffer = grown;
        speechCapacity = needed;
    }

    char* out = speechBuffer;
    for (const char* p = text; *p != '\0';) {
        if (*p != kMark) {
            *out++ = *p++;
            continue;
        }
        p = ReadMark(p + 1, lastIndex);
        std::memcpy(out, device::kIndexCommand, kCommandLength);
        out += kCommandLength;
    }
    *out = '\0';
    const size_t length = static_cast<size_t>(out - speechBuffer);
    oemTable.Translate(speechBuffer, speechBuffer);
    // One write of the counted length: a byte the table maps to 0 still goes out.
    // A length that one write cannot carry (a text of gigabytes on a 64-bit
    // system) is not cut short: nothing is sent.
    if (port != nullptr && length <= UINT32_MAX) port->Write(speechBuffer, static_cast<uint32_t>(length));
    return 0;
}

int32_t TalvernTTS::StopSpeech() noexcept {
    lastIndex = 0;
    if (port != nullptr) port->Purge();
    return ThroughTable(this)->Speak(device::kStop);
}

void TalvernTTS::WriteRaw(const char* bytes, uint32_t length) noexcept {
    if (port != nullptr) port->Write(bytes, length);
}

int32_t TalvernTTS::SendUpperQ() noexcept {
    WriteRaw(device::kUpperQ, sizeof device::kUpperQ - 1);
    return 0;
}

int32_t TalvernTTS::SendLowerQ() noexcept {
    WriteRaw(device::kLowerQ, sizeof device::kLowerQ - 1);
    return 0;
}
