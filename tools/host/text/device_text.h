// Text as the synthesizer may hear it. The driver takes the ANSI code page
// (Windows-1252) and passes "@" commands and control characters through to
// the device, so a text from outside must not carry any of its own: "@W9"
// would set the speed, ESC open an index mark, CAN stop the device. Every
// host turns its text into device text here, by one rule.
#pragma once

#include <string>
#include <string_view>

namespace host {

enum class TextEncoding { Utf8, Windows1252 };

enum class DeviceCommands {
    // "@" and control characters become spaces.
    Refused,
    // "@" reaches the device, for a user who writes its commands on purpose;
    // control characters still never do.
    Passed,
};

// The Windows-1252 bytes of a text, safe to put between the driver's own
// commands. A character that the code page lacks, a control character, a
// no-break space, "@" (unless passed) and a byte that is not UTF-8 each
// become a space, and runs of spaces become one. A Windows-1252 text goes
// through the same rule byte by byte.
std::string ToDeviceText(std::string_view text, TextEncoding encoding = TextEncoding::Utf8,
                         DeviceCommands commands = DeviceCommands::Refused);

}  // namespace host
