// Asks the driver how far speech has got (host::QueryReachedIndex), with the
// callback in place for as long as the listener lives.
#pragma once

#include <cstdint>
#include <optional>

#include "driver/driver_library.h"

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
