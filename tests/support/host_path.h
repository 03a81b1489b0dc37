// A path of the Linux tree as a test program opens it: under Wine the Linux
// root is drive Z:.
#pragma once

#include <string>

namespace cli_test {

inline std::string HostPath(std::string path) {
#ifdef _WIN32
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
#endif
    return path;
}

}  // namespace cli_test
