#include "index_listener.h"

namespace cli {

namespace {
bool heard = false;
int32_t heardIndex = 0;

int32_t OnIndex(int32_t, int32_t index) noexcept {
    heard = true;
    heardIndex = index;
    return 0;
}
}  // namespace

IndexListener::IndexListener(const host::DriverLibrary& driver) : driver_(driver) {
    driver_.SetIndexCallback(OnIndex, 0);
}

IndexListener::~IndexListener() { driver_.SetIndexCallback(nullptr, 0); }

std::optional<int32_t> IndexListener::Query() {
    heard = false;
    driver_.QueryIndexPosition();
    if (!heard) return std::nullopt;
    return heardIndex;
}

}  // namespace cli
