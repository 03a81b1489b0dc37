// What the fuzz targets share: a check that stops the run with its reason,
// and the input written to a file of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Aborts with the invariant's name when condition is false, so libFuzzer
// keeps the input as a crash.
void Check(bool condition, const char* what);

// Writes the bytes to a scratch file of this process, in memory where the
// system offers that (twice as fast), and returns its path. Each call
// overwrites the last; the caller removes it when done.
std::string WriteScratch(const uint8_t* data, size_t size);

// The bytes cut at every line feed, as a line-based protocol reads them: a
// last line without one counts unless it is empty.
std::vector<std::string_view> SplitLines(std::string_view bytes);

}  // namespace fuzz
