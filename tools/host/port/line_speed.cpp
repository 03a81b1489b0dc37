#include "port/line_speed.h"

#include <string>

#include "platform/line_settings_description.h"

namespace host {

namespace {
constexpr uint32_t kUsualSpeed = 9600;
}  // namespace

// Read by the driver's own parser, so the speed is the one the port gets.
uint32_t LineSpeedOf(std::string_view description) {
    const std::string text(description);
    platform::LineSettings settings{};
    if (!platform::ParseLineSettings(text.c_str(), settings)) return kUsualSpeed;
    const uint32_t baudRate = platform::DescribeLineSettings(settings).baudRate;
    return baudRate == 0 ? kUsualSpeed : baudRate;
}

}  // namespace host
