// Port descriptions on Linux: a device path, a colon and the line settings.
// Parsing touches no device, so tests on a double of the device parse for
// real.
//
// What the Windows parser accepts was found by trying it (under Wine): only
// spaces separate, never tabs; numbers are plain decimal digits and saturate
// at 32 bits; the short form knows the old two-digit baud abbreviations; the
// keyword form refuses a trailing blank and lets a repeated key win.
#include "platform/posix/port_description.h"

#include <cstring>

#include "common/ascii.h"

namespace platform::posix {

namespace {

const char* SkipSpaces(const char* p) noexcept {
    while (*p == ' ') ++p;
    return p;
}

// At least one digit; larger values read as the largest 32-bit one.
bool ReadNumber(const char*& p, uint32_t& value) noexcept {
    if (!ascii::IsDigit(*p)) return false;
    uint64_t number = 0;
    for (; ascii::IsDigit(*p); ++p) {
        number = number * 10 + static_cast<uint64_t>(*p - '0');
        if (number > UINT32_MAX) number = UINT32_MAX;
    }
    value = static_cast<uint32_t>(number);
    return true;
}

// The word, case ignored, and p moved past it.
bool ReadWord(const char*& p, const char* word) noexcept {
    const char* q = p;
    for (; *word != '\0'; ++word, ++q) {
        if (ascii::ToLower(*q) != *word) return false;
    }
    p = q;
    return true;
}

bool ReadParity(const char*& p, Parity& parity) noexcept {
    static constexpr char kLetters[] = "noems";  // in Parity's order
    const char* letter = *p != '\0' ? std::strchr(kLetters, ascii::ToLower(*p)) : nullptr;
    if (letter == nullptr) return false;
    parity = static_cast<Parity>(letter - kLetters);
    ++p;
    return true;
}

bool ReadDataBits(const char*& p, uint8_t& dataBits) noexcept {
    uint32_t bits = 0;
    if (!ReadNumber(p, bits) || bits < 5 || bits > 8) return false;
    dataBits = static_cast<uint8_t>(bits);
    return true;
}

// "1.5" exactly, or a number that is 1 or 2 ("01" too).
bool ReadStopBits(const char*& p, StopBits& stopBits) noexcept {
    if (std::strncmp(p, "1.5", 3) == 0) {
        p += 3;
        stopBits = StopBits::OnePointFive;
        return true;
    }
    uint32_t bits = 0;
    if (!ReadNumber(p, bits) || (bits != 1 && bits != 2)) return false;
    stopBits = bits == 1 ? StopBits::One : StopBits::Two;
    return true;
}

bool ReadSwitch(const char*& p, bool& on) noexcept {
    if (ReadWord(p, "off")) {
        on = false;
        return true;
    }
    on = true;
    return ReadWord(p, "on");
}

// "on" or "off" (Windows' "hs" and "tg" are refused under Wine, and here).
bool ReadLineControl(const char*& p, LineControl& control) noexcept {
    bool on = false;
    if (!ReadSwitch(p, on)) return false;
    control = on ? LineControl::On : LineControl::Off;
    return true;
}

// A comma with any spaces around it.
bool ReadComma(const char*& p) noexcept {
    p = SkipSpaces(p);
    if (*p != ',') return false;
    p = SkipSpaces(p + 1);
    return true;
}

uint32_t ExpandBaudAbbreviation(uint32_t baud) noexcept {
    switch (baud) {
        case 11: return 110;
        case 30: return 300;
        case 60: return 600;
        case 12: return 1200;
        case 24: return 2400;
        case 48: return 4800;
        case 96: return 9600;
        case 19: return 19200;
        default: return baud;
    }
}

// "9600,n,8,1" and an optional ",x" or ",p".
bool ParseShortForm(const char* p, ParsedLineSettings& parsed) noexcept {
    LineSettingsDescription& line = parsed.line;
    if (!ReadNumber(p, line.baudRate) || !ReadComma(p) || !ReadParity(p, line.parity) || !ReadComma(p) ||
        !ReadDataBits(p, line.dataBits) || !ReadComma(p) || !ReadStopBits(p, line.stopBits))
        return false;
    line.baudRate = ExpandBaudAbbreviation(line.baudRate);
    char handshake = '\0';
    p = SkipSpaces(p);
    if (*p == ',') {
        p = SkipSpaces(p + 1);
        if (ascii::ToLower(*p) == 'x' || ascii::ToLower(*p) == 'p') handshake = ascii::ToLower(*p++);
        p = SkipSpaces(p);
    }
    if (*p != '\0') return false;

    const bool hardware = handshake == 'p';
    line.outputXonXoff = line.inputXonXoff = handshake == 'x';
    line.outputWaitsOnCts = line.outputWaitsOnDsr = hardware;
    line.dtr = line.rts = hardware ? LineControl::Handshake : LineControl::On;
    parsed.sets = kSetsBaudRate | kSetsParity | kSetsDataBits | kSetsStopBits | kSetsXonXoff | kSetsCtsFlow |
                  kSetsDsrFlow | kSetsDtr | kSetsRts;
    return true;
}

enum class Key { Baud, Parity, Data, Stop, Xon, Odsr, Octs, Idsr, Dtr, Rts, TimeOut };

struct KeyName {
    const char* name;
    Key key;
};

constexpr KeyName kKeys[] = {
    {"baud=", Key::Baud}, {"parity=", Key::Parity}, {"data=", Key::Data}, {"stop=", Key::Stop},
    {"xon=", Key::Xon},   {"odsr=", Key::Odsr},     {"octs=", Key::Octs}, {"idsr=", Key::Idsr},
    {"dtr=", Key::Dtr},   {"rts=", Key::Rts},       {"to=", Key::TimeOut},
};

bool Mark(ParsedLineSettings& parsed, uint16_t setting) noexcept {
    parsed.sets |= setting;
    return true;
}

// One "key=value", p moved past it.
bool ReadKeyword(const char*& p, ParsedLineSettings& parsed) noexcept {
    const KeyName* found = nullptr;
    for (const KeyName& key : kKeys) {
        if (ReadWord(p, key.name)) {
            found = &key;
            break;
        }
    }
    if (found == nullptr) return false;
    LineSettingsDescription& line = parsed.line;
    switch (found->key) {
        case Key::Baud: return ReadNumber(p, line.baudRate) && Mark(parsed, kSetsBaudRate);
        case Key::Parity: return ReadParity(p, line.parity) && Mark(parsed, kSetsParity);
        case Key::Data: return ReadDataBits(p, line.dataBits) && Mark(parsed, kSetsDataBits);
        case Key::Stop: return ReadStopBits(p, line.stopBits) && Mark(parsed, kSetsStopBits);
        case Key::Xon:
            if (!ReadSwitch(p, line.outputXonXoff)) return false;
            line.inputXonXoff = line.outputXonXoff;
            return Mark(parsed, kSetsXonXoff);
        case Key::Odsr: return ReadSwitch(p, line.outputWaitsOnDsr) && Mark(parsed, kSetsDsrFlow);
        case Key::Octs: return ReadSwitch(p, line.outputWaitsOnCts) && Mark(parsed, kSetsCtsFlow);
        case Key::Idsr: return ReadSwitch(p, line.inputNeedsDsr) && Mark(parsed, kSetsDsrSensitivity);
        case Key::Dtr: return ReadLineControl(p, line.dtr) && Mark(parsed, kSetsDtr);
        case Key::Rts: return ReadLineControl(p, line.rts) && Mark(parsed, kSetsRts);
        case Key::TimeOut: {
            bool ignored = false;  // a time-out setting, no line setting
            return ReadSwitch(p, ignored);
        }
    }
    return false;
}

// "baud=9600 parity=n ...", single keys separated by spaces.
bool ParseKeywordForm(const char* p, ParsedLineSettings& parsed) noexcept {
    for (;;) {
        if (!ReadKeyword(p, parsed)) return false;
        if (*p == '\0') return true;
        if (*p != ' ') return false;
        p = SkipSpaces(p);
        if (*p == '\0') return false;
    }
}

}  // namespace

bool ParseLineSettingsText(const char* text, ParsedLineSettings& parsed) noexcept {
    parsed = ParsedLineSettings{};
    text = SkipSpaces(text);
    if (*text == '\0') return true;
    return ascii::IsDigit(*text) ? ParseShortForm(text, parsed) : ParseKeywordForm(text, parsed);
}

}  // namespace platform::posix

namespace platform {

using posix::ParsedLineSettings;

// The device is a path, which the Windows parser would refuse, so only the
// settings after the colon are read.
bool ParseLineSettings(const char* description, size_t deviceLength, LineSettings& settings) noexcept {
    ParsedLineSettings parsed;
    if (description[deviceLength] != ':' || deviceLength == 0 ||
        !posix::ParseLineSettingsText(description + deviceLength + 1, parsed))
        return false;
    std::memcpy(settings.storage, &parsed, sizeof parsed);
    return true;
}

LineSettingsDescription DescribeLineSettings(const LineSettings& settings) noexcept {
    return posix::LoadLineSettings(settings).line;
}

}  // namespace platform
