// Port descriptions: a device path, a colon and the line settings. Parsing
// touches no device, so tests on a double of the device parse for real.
#include <cstring>
#include <type_traits>

#include "platform/platform.h"
#include "platform/posix/line_settings_text.h"

namespace platform {

using posix::ParsedLineSettings;

static_assert(sizeof(ParsedLineSettings) <= sizeof(LineSettings::storage), "parsed settings fit the line settings");
static_assert(std::is_trivially_copyable_v<ParsedLineSettings>, "parsed settings are copied as bytes");

ParsedLineSettings posix::LoadLineSettings(const LineSettings& settings) noexcept {
    ParsedLineSettings parsed;
    std::memcpy(&parsed, settings.storage, sizeof parsed);
    return parsed;
}

// The device is a path, which the Windows parser would refuse, so only the
// settings after the first colon are read.
bool ParseLineSettings(const char* description, LineSettings& settings) noexcept {
    const char* colon = std::strchr(description, ':');
    ParsedLineSettings parsed;
    if (colon == nullptr || colon == description || !posix::ParseLineSettingsText(colon + 1, parsed)) return false;
    std::memcpy(settings.storage, &parsed, sizeof parsed);
    return true;
}

LineSettingsDescription DescribeLineSettings(const LineSettings& settings) noexcept {
    return posix::LoadLineSettings(settings).line;
}

}  // namespace platform
