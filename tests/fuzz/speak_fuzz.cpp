// Feeds arbitrary texts to Speak, each once with no port and once over a port
// on the serial device's test double, and checks lastIndex and the bytes sent
// against a plain rewrite of the index marks and a lookup of every byte. Each
// input gets a fresh driver object, so the working buffer is sized for its
// first text and AddressSanitizer sees any write past the worst case.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "driver/talvern_tts.h"
#include "fake_platform.h"
#include "fuzz_check.h"
#include "reply_script.h"
#include "serial/comm_port.h"

namespace {

using fuzz::Check;

constexpr char kMark = '\x1b';

// A mark's number as strtol reads it, held within 32 bits.
int32_t MarkNumber(const char* afterMark) {
    const long long number = std::strtoll(afterMark, nullptr, 10);
    if (number > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (number < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(number);
}

// The text with each mark (ESC, anything, ESC or the end) replaced by the
// index command; lastIndex follows the marks.
std::string Rewrite(const std::string& text, int32_t& lastIndex) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] != kMark) {
            out += text[i++];
            continue;
        }
        lastIndex = MarkNumber(text.c_str() + i + 1);
        const size_t close = text.find(kMark, i + 1);
        i = close == std::string::npos ? text.size() : close + 1;
        out += " @I+ ";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Input: texts separated by zero bytes, spoken one after the other.
    TalvernTTS tts;
    // A first byte of 1 to 127 changes its own entry, so that the bytes from
    // it up are looked up and those below it copied as they are.
    if (size > 0 && data[0] >= 1 && data[0] < 128) tts.oemTable.SetEntry(data[0], data[0] ^ 0x20);
    CommPort port;
    fuzz::OpenPortOnDouble(port);
    int32_t expectedIndex = 0;

    const std::string input(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; start <= input.size();) {
        size_t end = input.find('\0', start);
        if (end == std::string::npos) end = input.size();
        const std::string text = input.substr(start, end - start);
        start = end + 1;

        const int32_t before = expectedIndex;
        std::string sent = Rewrite(text, expectedIndex);
        for (char& c : sent) c = static_cast<char>(tts.oemTable.Entry(static_cast<uint8_t>(c)));

        tts.port = nullptr;
        tts.lastIndex = before;
        Check(tts.Speak(text.c_str()) == 0, "result 0 with no port");
        Check(tts.lastIndex == expectedIndex, "lastIndex from the last mark, with no port");

        fake::Platform().calls.clear();
        fake::Platform().written.clear();
        tts.port = &port;
        tts.lastIndex = before;
        Check(tts.Speak(text.c_str()) == 0, "result 0");
        Check(tts.lastIndex == expectedIndex, "lastIndex from the last mark");
        const std::string& written = fake::Platform().written;
        if (text.empty()) {
            Check(fuzz::WriteCount() == 0, "nothing sent for an empty text");
            continue;
        }
        Check(fuzz::WriteCount() == 1, "one write");
        Check(written.size() <= (5 * text.size() + 5) / 2, "within the worst case");
        Check(written == sent, "marks rewritten, every byte through the table");
    }
    tts.port = nullptr;
    return 0;
}
