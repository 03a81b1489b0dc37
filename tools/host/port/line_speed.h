// The line speed that a port description asks for, in bits per second:
// "COM3:9600,n,8,1", "COM3:96,n,8,1" (the old two-digit form) or
// "COM3:baud=19200 parity=n". 9600 when the description names none.
#pragma once

#include <cstdint>
#include <string_view>

namespace host {

uint32_t LineSpeedOf(std::string_view portDescription);

}  // namespace host
