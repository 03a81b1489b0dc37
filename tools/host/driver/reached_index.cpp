#include "driver/reached_index.h"

namespace host {

namespace {
thread_local std::optional<int32_t> reachedIndex;
}  // namespace

int32_t RecordReachedIndex(int32_t, int32_t indexNumber) noexcept {
    reachedIndex = indexNumber;
    return 0;
}

std::optional<int32_t> QueryReachedIndex(const DriverLibrary& driver) {
    reachedIndex.reset();
    driver.QueryIndexPosition();
    return reachedIndex;
}

}  // namespace host
