// The commands and queries the driver sends to the synthesizer or hands to
// the host, in one place; the rest of what it sends is the host's text.
#pragma once

namespace device {

// Sent after the port is set up: default voice parameters, queue mode 0.
constexpr char kReset[] = " @D0 @Q0 \r";
// Replaces each index mark of the host's text.
constexpr char kIndexCommand[] = " @I+ ";
constexpr char kStop[] = "\x18";
constexpr char kUpperQ[] = "\x1b=Q";
constexpr char kLowerQ[] = "\x1b=q";
// The two queries go out with their terminating zero byte.
constexpr char kIndexQuery[] = "@I?\r";
constexpr char kLanguageQuery[] = "@L\r";

// Formats of the inline commands the builders hand to the host.
constexpr char kIndexMarkFormat[] = "\x1b%u\x1b";
constexpr char kSpeedFormat[] = " @W%u ";
constexpr char kPitchFormat[] = " @F%c ";
constexpr char kVolumeFormat[] = " @A%c ";
constexpr char kFlush[] = "\r";
constexpr char kLanguageFormat[] = "\r@=%d\r";
constexpr int kLanguagePadding = 102;  // spaces after the language command
constexpr char kLevelDigits[] = "0123456789ABCDEFGH";

}  // namespace device
