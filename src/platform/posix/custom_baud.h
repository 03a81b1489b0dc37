// Speeds without a termios constant, on Linux.
#pragma once

#include <cstdint>

namespace platform::posix {

// Sets a speed that has no B constant, through termios2; false when the
// driver refuses it.
bool SetCustomBaudRate(int descriptor, uint32_t baudRate) noexcept;

}  // namespace platform::posix
