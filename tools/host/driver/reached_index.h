// How far speech has got, as a host asks the driver: the driver answers
// through the index callback, on the caller's thread before
// QueryIndexPosition returns, and the callback carries only a 32-bit user
// value, too small for a pointer on 64-bit systems. So what it heard goes
// through a slot of the calling thread's, read right after the query.
#pragma once

#include <cstdint>
#include <optional>

#include "driver/driver_library.h"

namespace host {

// The index callback that QueryReachedIndex reads from.
int32_t RecordReachedIndex(int32_t userValue, int32_t indexNumber) noexcept;

// One QueryIndexPosition with RecordReachedIndex as the driver's callback:
// the number of the last mark reached, if the driver called back.
std::optional<int32_t> QueryReachedIndex(const DriverLibrary& driver);

}  // namespace host
