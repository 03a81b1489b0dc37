#include "line_speed.h"

namespace cli {

namespace {
constexpr uint32_t kUsualSpeed = 9600;

// The old form gives the first two digits of the standard rates.
uint32_t Expand(uint32_t value) {
    switch (value) {
        case 11: return 110;
        case 15: return 150;
        case 30: return 300;
        case 60: return 600;
        case 12: return 1200;
        case 24: return 2400;
        case 48: return 4800;
        case 96: return 9600;
        case 19: return 19200;
        default: return value;
    }
}
}  // namespace

uint32_t LineSpeedOf(std::string_view description) {
    const size_t colon = description.find(':');
    if (colon == std::string_view::npos) return kUsualSpeed;
    std::string_view settings = description.substr(colon + 1);
    const size_t keyword = settings.find("baud=");
    if (keyword != std::string_view::npos) settings = settings.substr(keyword + 5);
    uint32_t value = 0;
    size_t digits = 0;
    while (digits < settings.size() && digits < 9 && settings[digits] >= '0' && settings[digits] <= '9') {
        value = value * 10 + static_cast<uint32_t>(settings[digits] - '0');
        ++digits;
    }
    return value == 0 ? kUsualSpeed : Expand(value);
}

}  // namespace cli
