// The few file calls that reading say's text takes, one file per system.
// Descriptors as the C library gives them; failures leave errno set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cli::input_file {

enum class Kind { Regular, Folder, Device, Other };

int Open(const std::string& path);  // -1 on failure
int StandardInput();                // in binary mode
// Bytes read (0 at the end), or -1; an interrupted read is retried.
int Read(int descriptor, char* buffer, size_t size);
void Close(int descriptor);
bool KindOf(int descriptor, Kind& kind);
int64_t Position(int descriptor);  // -1 on failure
bool MoveTo(int descriptor, int64_t position);

}  // namespace cli::input_file
