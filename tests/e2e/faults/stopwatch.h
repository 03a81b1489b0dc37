// How long a call took, for the faults where the driver must not wait.
#pragma once

#include <chrono>

namespace e2e {

template <typename Call>
std::chrono::milliseconds TimeOf(Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

}  // namespace e2e
