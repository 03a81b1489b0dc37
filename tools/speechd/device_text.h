// Text as the synthesizer takes it: the driver expects the ANSI code page
// (Windows-1252) and passes "@" commands and control characters through to
// the device, so the text of a message must not carry any of its own.
#pragma once

#include <string>
#include <string_view>

namespace speechd {

// Converts UTF-8 to Windows-1252. A character that has no place there, a
// control character (ESC would open an index mark, CAN stop the device), the
// command character "@" and a byte that is not UTF-8 each become a space;
// runs of white space become one space.
std::string ToDeviceText(std::string_view utf8);

}  // namespace speechd
