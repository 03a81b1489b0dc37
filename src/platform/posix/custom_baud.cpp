// Alone in its file: the kernel's termios2 cannot share a translation unit
// with the C library's <termios.h>.
#include "platform/posix/custom_baud.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace platform::posix {

bool SetCustomBaudRate(int descriptor, uint32_t baudRate) noexcept {
    termios2 line{};
    if (ioctl(descriptor, TCGETS2, &line) != 0) return false;
    line.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    line.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    line.c_ospeed = baudRate;
    line.c_ispeed = baudRate;
    return ioctl(descriptor, TCSETS2, &line) == 0;
}

}  // namespace platform::posix
