// Feeds arbitrary port descriptions to the line-settings parser. What it
// accepts must be in range, leave what it does not set at the zeroed values,
// and read back the same when written out again in the keyword form.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "platform/platform.h"
#include "platform/posix/port_description.h"

namespace {

using platform::LineControl;
using platform::LineSettingsDescription;
using platform::Parity;
using platform::StopBits;
using namespace platform::posix;

using fuzz::Check;

// A new kSets flag has to join this mask, or CheckInRange aborts on the first input that sets it.
constexpr uint16_t kAllSettings = kSetsBaudRate | kSetsParity | kSetsDataBits | kSetsStopBits | kSetsXonXoff |
                                  kSetsCtsFlow | kSetsDsrFlow | kSetsDsrSensitivity | kSetsDtr | kSetsRts;

// Compares the line values and not the marks in `sets`. A field added to the description needs a
// term here, or a difference in it goes unnoticed.
bool SameLine(const LineSettingsDescription& a, const LineSettingsDescription& b) {
    return a.baudRate == b.baudRate && a.dataBits == b.dataBits && a.parity == b.parity && a.stopBits == b.stopBits &&
           a.outputXonXoff == b.outputXonXoff && a.inputXonXoff == b.inputXonXoff &&
           a.outputWaitsOnCts == b.outputWaitsOnCts && a.outputWaitsOnDsr == b.outputWaitsOnDsr &&
           a.inputNeedsDsr == b.inputNeedsDsr && a.dtr == b.dtr && a.rts == b.rts;
}

// Holds marks and values to each other: a marked setting must lie in its range, an unmarked one
// must still have its zeroed value. It runs before KeywordForm, which relies on these ranges.
void CheckInRange(const ParsedLineSettings& parsed) {
    const LineSettingsDescription& line = parsed.line;
    const LineSettingsDescription zeroed;
    const auto sets = [&](uint16_t setting) { return (parsed.sets & setting) != 0; };
    Check((parsed.sets & ~kAllSettings) == 0, "only known settings marked");
    Check(sets(kSetsBaudRate) || line.baudRate == 0, "baud rate zero unless set");
    // Marked, 7 passes and 9 fails; unmarked, even 8 fails, because just 0 is allowed then.
    Check(sets(kSetsDataBits) ? line.dataBits >= 5 && line.dataBits <= 8 : line.dataBits == 0, "data bits 5 to 8");
    // The upper bound holds with or without the mark, since KeywordForm uses the parity as an
    // index either way.
    Check(line.parity <= Parity::Space && (sets(kSetsParity) || line.parity == zeroed.parity), "parity");
    Check(line.stopBits <= StopBits::Two && (sets(kSetsStopBits) || line.stopBits == zeroed.stopBits), "stop bits");
    // One mark covers both directions, so the two flags must agree; KeywordForm then writes the
    // output flag for both.
    Check(line.outputXonXoff == line.inputXonXoff && (sets(kSetsXonXoff) || !line.outputXonXoff), "XON/XOFF");
    Check(sets(kSetsCtsFlow) || !line.outputWaitsOnCts, "CTS flow");
    Check(sets(kSetsDsrFlow) || !line.outputWaitsOnDsr, "DSR flow");
    Check(sets(kSetsDsrSensitivity) || !line.inputNeedsDsr, "DSR sensitivity");
    Check(line.dtr <= LineControl::Handshake && (sets(kSetsDtr) || line.dtr == LineControl::Off), "DTR");
    Check(line.rts <= LineControl::Handshake && (sets(kSetsRts) || line.rts == LineControl::Off), "RTS");
}

// The keyword form of what was set; the handshake states have no keyword.
std::string KeywordForm(const ParsedLineSettings& parsed, uint16_t& written) {
    const LineSettingsDescription& line = parsed.line;
    std::string text;
    written = 0;
    // Adds an item if its setting is marked and records it in `written`, which can end up smaller
    // than parsed.sets. Baud rate 9600 and 8 data bits give "baud=9600 data=8". The item is built
    // before the mark is tested, so unmarked values have to be valid too.
    const auto add = [&](uint16_t setting, const std::string& item) {
        if ((parsed.sets & setting) == 0) return;
        text += (text.empty() ? "" : " ") + item;
        written |= setting;
    };
    const auto onOff = [](bool on) { return std::string(on ? "on" : "off"); };
    add(kSetsBaudRate, "baud=" + std::to_string(line.baudRate));
    // The enum's number picks the letter, 0 giving n and 4 giving s, so the string must keep the
    // enum's order.
    add(kSetsParity, std::string("parity=") + "noems"[static_cast<int>(line.parity)]);
    add(kSetsDataBits, "data=" + std::to_string(line.dataBits));
    add(kSetsStopBits, std::string("stop=") + (line.stopBits == StopBits::One            ? "1"
                                               : line.stopBits == StopBits::OnePointFive ? "1.5"
                                                                                         : "2"));
    add(kSetsXonXoff, "xon=" + onOff(line.outputXonXoff));
    add(kSetsCtsFlow, "octs=" + onOff(line.outputWaitsOnCts));
    add(kSetsDsrFlow, "odsr=" + onOff(line.outputWaitsOnDsr));
    add(kSetsDsrSensitivity, "idsr=" + onOff(line.inputNeedsDsr));
    if (line.dtr != LineControl::Handshake) add(kSetsDtr, "dtr=" + onOff(line.dtr == LineControl::On));
    if (line.rts != LineControl::Handshake) add(kSetsRts, "rts=" + onOff(line.rts == LineControl::On));
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly the input and a terminator, so a read past the end shows.
    const std::unique_ptr<char[]> description(new char[size + 1]);
    std::memcpy(description.get(), data, size);
    // Neither parser is given the size, so a zero byte inside the input ends the description
    // early.
    description[size] = '\0';

    platform::LineSettings settings{};
    const bool accepted = platform::ParseLineSettings(description.get(), settings);
    const char* colon = std::strchr(description.get(), ':');
    ParsedLineSettings parsed;
    // The null test comes first, as colon + 1 means nothing without a colon.
    const bool textAccepted = colon != nullptr && ParseLineSettingsText(colon + 1, parsed);
    // The full parser must accept exactly when the text after the first colon parses and something
    // stands before that colon. With ":" in front of good settings, textAccepted is true and
    // accepted must be false.
    Check(accepted == (textAccepted && colon != description.get()), "a device name, a colon and settings");
    // Tests the text and not `accepted`, so settings behind an empty device name still go through
    // the range and round-trip checks.
    if (!textAccepted) return 0;

    CheckInRange(parsed);
    // Compared after acceptance only, as `settings` is not relied on when the full parser refuses.
    if (accepted) Check(SameLine(platform::DescribeLineSettings(settings), parsed.line), "described as parsed");

    uint16_t written = 0;
    const std::string again = KeywordForm(parsed, written);
    ParsedLineSettings reparsed;
    // If nothing was written the text is empty, and the parser has to accept that as well.
    Check(ParseLineSettingsText(again.c_str(), reparsed), "keyword form accepted");
    // Compared with `written` and not parsed.sets, because a handshake state is marked in the
    // latter but left out of the text.
    Check(reparsed.sets == written, "keyword form sets the same");
    ParsedLineSettings expected = parsed;
    // A line left out of the text reads back as Off. With RTS on handshake, `written` lacks
    // kSetsRts and the reparsed value is Off, so the expected value is reset to match; DTR works
    // the same way.
    if ((written & kSetsDtr) == 0) expected.line.dtr = LineControl::Off;
    if ((written & kSetsRts) == 0) expected.line.rts = LineControl::Off;
    Check(SameLine(reparsed.line, expected.line), "keyword form reads the same");
    return 0;
}
