// The DOS code pages in which the device reads text, by the language in
// force: 437 (the default), 852, 853, 855, 865, 866 and 895 (Kamenicky).
#pragma once

#include <string>
#include <string_view>

namespace emulator {

// The bytes as UTF-8; a code page the device does not know reads as 437.
std::string DecodeCodePage(std::string_view bytes, int codePage);

}  // namespace emulator
