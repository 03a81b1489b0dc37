// The ANSI-to-OEM conversion of the Linux backend: a fixed table, as Linux
// has no code pages of its own.
#include "platform/platform.h"
#include "platform/posix/ansi_to_oem_table.h"

namespace platform {

void ConvertAnsiToOem(const unsigned char* source, unsigned char* destination, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i) destination[i] = kAnsiToOemTable[source[i]];
}

}  // namespace platform
