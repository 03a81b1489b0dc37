// What the careless hosts' tests share: items, a marked text, and a second
// copy of the driver library for a second driver object in the program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "library_under_test.h"
#include "scratch_folder.h"
#include "talvern_host.h"

namespace e2e {

inline talvern_host_item Text(const char* text) { return {TALVERN_HOST_ITEM_TEXT, 0, text}; }
inline talvern_host_item Mark(uint32_t value) { return {TALVERN_HOST_ITEM_MARK, value, nullptr}; }

inline int32_t SpeakMarked(talvern_host_session* session, const char* text, uint32_t mark) {
    const talvern_host_item items[] = {Text(text), Mark(mark)};
    return talvern_host_speak(session, items, 2);
}

// A copy of the driver library under another name in `folder`: a second
// driver object, for a second port in the same program.
inline std::string CopyOfTheDriver(const ScratchFolder& folder) {
    const std::filesystem::path original(LibraryUnderTest());
    const std::string copy = folder.PathOf("second-" + original.filename().string());
    std::filesystem::copy_file(original, copy);
    return copy;
}

}  // namespace e2e
