// The longest path the system opens, its terminator included.
#pragma once

#include <cstdint>

namespace platform {

#ifdef _WIN32
constexpr uint32_t kPathSize = 260;  // MAX_PATH
#else
constexpr uint32_t kPathSize = 4096;  // PATH_MAX
#endif

}  // namespace platform
