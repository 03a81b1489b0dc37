// Parsed line settings told apart member by member, and the parse of a whole
// port description, for those that look at a line rather than set one: the
// tests, which hold both backends' parsers to the same table, and the hosts,
// which want the line speed. The driver needs none of it (platform.h).
#pragma once

#include <cstdint>

#include "common/port_description.h"
#include "platform/platform.h"

namespace platform {

// The values below are those of the Win32 DCB members they stand for.
enum class Parity : uint8_t { None, Odd, Even, Mark, Space };
enum class StopBits : uint8_t { One, OnePointFive, Two };
enum class LineControl : uint8_t { Off, On, Handshake };

// What a description sets, as the Windows parser fills a zeroed DCB: what the
// description leaves out reads as zero (no baud rate, no data bits, no
// parity, one stop bit, every flow control off).
struct LineSettingsDescription {
    uint32_t baudRate = 0;
    uint8_t dataBits = 0;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    bool outputXonXoff = false;
    bool inputXonXoff = false;
    bool outputWaitsOnCts = false;
    bool outputWaitsOnDsr = false;
    bool inputNeedsDsr = false;
    LineControl dtr = LineControl::Off;
    LineControl rts = LineControl::Off;
};

LineSettingsDescription DescribeLineSettings(const LineSettings& settings) noexcept;

// ParseLineSettings on a whole description, its device's name found as the
// driver finds it.
inline bool ParseLineSettings(const char* description, LineSettings& settings) noexcept {
    return ParseLineSettings(description, port_description::DeviceNameLength(description), settings);
}

}  // namespace platform
