// Records what the driver's index callback reports.
#pragma once

#include <cstdint>
#include <vector>

namespace e2e {

struct IndexMarkLog {
    static std::vector<int32_t>& Values() {
        static std::vector<int32_t> values;
        return values;
    }
    static int32_t Record(int32_t userValue, int32_t indexNumber) {
        if (userValue == kUserValue) Values().push_back(indexNumber);
        return 0;
    }
    static constexpr int32_t kUserValue = 4711;
};

}  // namespace e2e
