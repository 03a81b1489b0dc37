// Asks the driver how far speech has got. The driver answers through the
// index callback, whose user value is 32 bits: too small for a pointer on
// 64-bit systems, so what the callback heard is kept in static storage, and
// only one listener may exist at a time.
#pragma once

#include <cstdint>
#include <optional>

#include "driver_library.h"

namespace cli {

class IndexListener {
public:
    explicit IndexListener(const host::DriverLibrary& driver);
    ~IndexListener();
    IndexListener(const IndexListener&) = delete;
    IndexListener& operator=(const IndexListener&) = delete;

    // One QueryIndexPosition: the number of the last mark reached, if the
    // driver called back.
    std::optional<int32_t> Query();

private:
    const host::DriverLibrary& driver_;
};

}  // namespace cli
