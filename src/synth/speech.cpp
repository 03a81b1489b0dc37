// The speech stream: the host's text with its index marks rewritten, sent
// through the output character table in one write.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "common/ascii.h"
#include "common/sse2_byte_mask.h"
#include "driver/talvern_tts.h"
#include "platform/platform.h"
#include "serial/comm_port.h"
#include "synth/device_strings.h"
#include "synth/speech_buffer_size.h"

namespace {
constexpr char kMark = '\x1b';
constexpr size_t kCommandLength = sizeof device::kIndexCommand - 1;
constexpr size_t kWordLength = 8;

// The ESC bytes of the eight at from, each as its top bit; of those set, the
// lowest is exact and marks the first ESC. 0 when there is none.
[[gnu::always_inline]] inline uint64_t MarksInWord(const char* from) {
    constexpr uint64_t kEveryByte = 0x0101010101010101u;
    uint64_t word;
    std::memcpy(&word, from, sizeof word);
    const uint64_t zeroAtMark = word ^ (kEveryByte * static_cast<uint8_t>(kMark));
    return (zeroAtMark - kEveryByte) & ~zeroAtMark & (kEveryByte * 0x80u);
}

// How many bytes of the word come before its first ESC.
[[gnu::always_inline]] inline size_t BeforeFirstMark(uint64_t marks) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the first byte of a word is its lowest");
    return static_cast<unsigned>(__builtin_ctzll(marks)) / 8;
}

// The first ESC from from on, or the text's terminator. Out of line and
// cold: between marks the words looked at first mostly find the next one,
// and told so, the compiler keeps the constants of the loops around it in
// registers.
[[gnu::cold, gnu::noinline]] const char* FindMark(const char* from) { return platform::FindByteOrEnd(from, kMark); }

// Reading reach bytes at any place from from on before the one this returns
// stays within the text.
inline const char* ReachEnd(const char* from, const char* end, size_t reach) {
    return static_cast<size_t>(end - from) >= reach ? end - (reach - 1) : from;
}

// Where the text goes on after the mark whose ESC is at mark: after the
// closing ESC, or at the end when there is none. A mark mostly holds a few
// digits, so the next eight bytes are looked at here before the scan, with
// its cost per call, takes the rest. Past wordsEnd the loops go by the
// terminator rather than the end, which keeps a register free for them.
[[gnu::always_inline]] inline const char* SkipMark(const char* mark, const char* wordsEnd) {
    const char* close = mark + 1;
    if (close < wordsEnd) {
        const uint64_t marks = MarksInWord(close);
        if (marks != 0) return close + BeforeFirstMark(marks) + 1;
        close += kWordLength;
    }
    close = FindMark(close);
    return *close != '\0' ? close + 1 : close;
}

// The number of the mark starting after an ESC. Most marks are plain digits,
// as IndexCommand makes them: up to nine are read here (no sign, no white
// space, no overflow); anything else goes to the general reader.
inline int32_t MarkNumber(const char* afterEsc) {
    int32_t number = 0;
    const char* digit = afterEsc;
    for (; ascii::IsDigit(*digit); ++digit) {
        if (digit == afterEsc + 9) return ascii::ParseInteger(afterEsc, nullptr, 10);
        number = number * 10 + (*digit - '0');
    }
    return digit != afterEsc ? number : ascii::ParseInteger(afterEsc, nullptr, 10);
}

// Translates the run of text from p up to the next ESC into out, moves out
// to the run's end there and mark to that ESC; false at the end of the text,
// with no ESC. After a mark the next one is mostly a word or two away, so two
// words are looked at here before the scan, with its cost per call, takes the
// rest; the last bytes of a text, fewer than a word, are looked at one by
// one. A word is translated whole (the one that holds the ESC as far as its
// first half when that is enough), and what that writes past the run is
// written over next. It stays within the buffer: every mark so far took at
// least two bytes of text and gave five, so with eight bytes of text to come
// the worst case leaves room for at least 23 more.
[[gnu::always_inline]] inline bool TranslateUpToMark(const OemTable& table, const char* p, const char* wordsEnd,
                                                     char*& out, const char*& mark) {
    for (int word = 0; word < 2; ++word) {
        if (p >= wordsEnd) {
            for (; *p != '\0' && *p != kMark; ++p, ++out) *out = static_cast<char>(table.Entry(static_cast<uint8_t>(*p)));
            mark = p;
            return *p != '\0';
        }
        const uint64_t marks = MarksInWord(p);
        if (marks != 0) {
            const size_t before = BeforeFirstMark(marks);
            table.TranslateWordStart(out, p, before);
            out += before;
            mark = p + before;
            return true;
        }
        table.TranslateWord(out, p);
        p += kWordLength;
        out += kWordLength;
    }
    mark = FindMark(p);
    out = table.TranslateRun(out, p, static_cast<size_t>(mark - p));
    return *mark != '\0';
}

// Translates the run from p up to end, known to hold no ESC and to be shorter
// than the window it was found in (at most a word and a part), into out and
// returns the run's end there. Words are read and written whole, as in
// TranslateUpToMark: end must be before wordsEnd.
[[gnu::always_inline]] inline char* TranslateShortRun(const OemTable& table, const char* p, const char* end,
                                                      char* out) {
    static_assert(sse2::kWindowBytes <= 2 * kWordLength, "a run within the window is at most two words");
    size_t rest = static_cast<size_t>(end - p);
    if (rest > kWordLength) {
        table.TranslateWord(out, p);
        p += kWordLength;
        out += kWordLength;
        rest -= kWordLength;
    }
    table.TranslateWordStart(out, p, rest);
    return out + rest;
}
}  // namespace

int32_t TalvernTTS::Speak(const char* text) noexcept {
    if (text == nullptr || text[0] == '\0') return 0;  // a null text is an empty one
    // One scan finds the first mark, or the end of a text without one.
    const char* const firstMark = platform::FindByteOrEnd(text, kMark);
    const char* const end = *firstMark == '\0' ? firstMark : firstMark + std::strlen(firstMark);
    const size_t textLength = static_cast<size_t>(end - text);
    // Only the text's last mark decides lastIndex, so only its number is read.
    const char* lastMark = nullptr;  // its ESC
    size_t needed = 0;
    const bool fits = SpeechBufferSize(textLength, needed);
    if (!fits || needed > speechCapacity) {
        char* grown = fits ? static_cast<char*>(std::realloc(speechBuffer, needed)) : nullptr;
        if (grown == nullptr) {
            // No room for the text: send nothing, but keep the position the
            // host will ask about.
            const char* const wordsEnd = ReachEnd(firstMark, end, kWordLength);
            for (const char* p = firstMark; *p != '\0'; p = FindMark(p)) p = SkipMark(lastMark = p, wordsEnd);
            if (lastMark != nullptr) lastIndex = MarkNumber(lastMark + 1);
            return 0;
        }
        speechBuffer = grown;
        speechCapacity = needed;
    }

    // One pass: the runs between marks go through the table as they are
    // copied, and each mark becomes the index command. The run before the
    // first mark (a whole text without marks) is the one the scan above found.
    char* out = oemTable.TranslateRun(speechBuffer, text, static_cast<size_t>(firstMark - text));
    if (firstMark != end) {
        const char* const wordsEnd = ReachEnd(firstMark, end, kWordLength);
        // The index command, translated, in the first five bytes of a word.
        uint64_t command = 0;
#pragma GCC unroll 5
        for (size_t i = 0; i < kCommandLength; ++i) {
            command |= uint64_t{oemTable.Entry(static_cast<uint8_t>(device::kIndexCommand[i]))} << (8 * i);
        }
        // A mark before windowsEnd has a window of bytes after its ESC, and a
        // run that ends within it ends before wordsEnd.
        const char* const windowsEnd = ReachEnd(firstMark, end, sse2::kWindowBytes + kWordLength);
        const char* lastNumber;  // the last mark's, after its ESC
        for (const char* mark = firstMark;;) {
            lastNumber = mark + 1;
            if (mark < windowsEnd) {
                // Marks mostly come a few words apart: one look at the window
                // finds both the mark's closing ESC and the next mark, and the
                // run between goes with no test per word. The command goes
                // out as a word, as below.
                const uint32_t escs = sse2::ByteMask(mark + 1, kMark);
                const uint32_t afterClose = escs & (escs - 1);
                if (afterClose != 0) {
                    const char* const run = mark + 2 + static_cast<unsigned>(__builtin_ctz(escs));
                    mark += 1 + static_cast<unsigned>(__builtin_ctz(afterClose));
                    std::memcpy(out, &command, sizeof command);
                    out = TranslateShortRun(oemTable, run, mark, out + kCommandLength);
                    continue;
                }
            }
            const char* const run = SkipMark(mark, wordsEnd);
            // With a word of text to come, the command goes out as a whole
            // word: the run's first word writes over its last three bytes.
            std::memcpy(out, &command, run < wordsEnd ? sizeof command : kCommandLength);
            out += kCommandLength;
            if (!TranslateUpToMark(oemTable, run, wordsEnd, out, mark)) break;
        }
        lastIndex = MarkNumber(lastNumber);
    }
    *out = '\0';
    const size_t length = static_cast<size_t>(out - speechBuffer);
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
