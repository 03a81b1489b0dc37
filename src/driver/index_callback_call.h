// Calling the host's index callback whichever Win32 convention it follows.
#pragma once

#include <cstdint>

#include "driver/tts_interface.h"

// Calls callback(userValue, indexNumber) and returns its result. A cdecl
// callback leaves its arguments for the caller to remove, a stdcall one pops
// them itself; on 32-bit x86 the stack pointer is therefore kept aside across
// the call and put back afterwards, so both leave the driver's stack as it was.
int32_t CallIndexCallback(IndexCallback callback, int32_t userValue, int32_t indexNumber) noexcept;
