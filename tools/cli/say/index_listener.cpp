#include "say/index_listener.h"

#include "driver/reached_index.h"

namespace cli {

IndexListener::IndexListener(const host::DriverLibrary& driver) : driver_(driver) {
    driver_.SetIndexCallback(host::RecordReachedIndex, 0);
}

IndexListener::~IndexListener() { driver_.SetIndexCallback(nullptr, 0); }

std::optional<int32_t> IndexListener::Query() { return host::QueryReachedIndex(driver_); }

}  // namespace cli
