// Port descriptions on Linux: the line-settings part, read as the Windows
// parser (BuildCommDCBA) reads what follows "COMn:", and what it stores in
// LineSettings for the line to apply.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/line_settings_description.h"
#include "platform/platform.h"

namespace platform::posix {

// Which members of the description the text set; the others keep the
// device's current line.
enum LineSetting : uint16_t {
    kSetsBaudRate = 1u << 0,
    kSetsParity = 1u << 1,
    kSetsDataBits = 1u << 2,
    kSetsStopBits = 1u << 3,
    kSetsXonXoff = 1u << 4,
    kSetsCtsFlow = 1u << 5,
    kSetsDsrFlow = 1u << 6,
    kSetsDsrSensitivity = 1u << 7,
    kSetsDtr = 1u << 8,
    kSetsRts = 1u << 9,
};

struct ParsedLineSettings {
    LineSettingsDescription line;
    uint16_t sets = 0;  // LineSetting bits
};

// Two forms, as on Windows: "9600,n,8,1" with an optional ",x" (XON/XOFF) or
// ",p" (hardware handshake), and "baud=9600 parity=n data=8 stop=1" with
// xon, odsr, octs, dtr, rts, idsr and to set "on" or "off". Blank text sets
// nothing. False when Windows would refuse the text.
bool ParseLineSettingsText(const char* text, ParsedLineSettings& parsed) noexcept;

static_assert(sizeof(ParsedLineSettings) <= sizeof(LineSettings::storage), "parsed settings fit the line settings");
static_assert(std::is_trivially_copyable_v<ParsedLineSettings>, "parsed settings are copied as bytes");

// The parsed settings that ParseLineSettings stored.
inline ParsedLineSettings LoadLineSettings(const LineSettings& settings) noexcept {
    ParsedLineSettings parsed;
    std::memcpy(&parsed, settings.storage, sizeof parsed);
    return parsed;
}

}  // namespace platform::posix
