// The driver library an end-to-end test loads: TALVERN_LIBRARY, which ctest
// sets to the build's own library.
#pragma once

#include <cstdlib>
#include <string>

namespace e2e {

inline std::string LibraryUnderTest() {
    const char* path = std::getenv("TALVERN_LIBRARY");
    return path != nullptr ? path : "";
}

}  // namespace e2e
