// Feeds arbitrary bytes to the section file reader as a file and walks every
// section and entry with every flag combination and several buffer sizes.
// AddressSanitizer catches any read outside the buffer (it is allocated at
// exactly the file's size plus one); the checks below catch broken positions.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "translation/profile_file.h"

namespace {

using fuzz::Check;

void WalkEntries(ProfileSection& section, uint32_t flags, int32_t keySize, int32_t valueSize) {
    char key[80];
    char value[80];
    section.Rewind();
    const char* previous = section.bodyStart;
    for (;;) {
        std::memset(key, 'K', sizeof key);
        std::memset(value, 'V', sizeof value);
        if (!section.NextEntry(key, keySize, value, valueSize, flags)) {
            // Any copy, even of an empty text, writes the first byte.
            Check(key[0] == 'K' && value[0] == 'V', "buffers untouched at the end");
            return;
        }
        Check(std::memchr(key, '\0', keySize) != nullptr, "key terminated inside its buffer");
        Check(std::memchr(value, '\0', valueSize) != nullptr, "value terminated inside its buffer");
        if (flags & ProfileSection::DecodeKey) Check(key[0] != '\\' || key[1] == '\0', "key decoded");
        if (flags & ProfileSection::DecodeValue) Check(value[0] != '\\' || value[1] == '\0', "value decoded");
        Check(section.cursor > previous, "every entry moves the cursor forward");
        Check(section.cursor <= section.bodyEnd, "cursor inside the body");
        previous = section.cursor;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratch(data, size);
    ProfileFile file;
    const bool loaded = file.Load(path.c_str());
    unlink(path.c_str());
    Check(loaded == (size != 0), "loads every file but an empty one");
    if (!loaded) return 0;
    Check(file.byteCount == size, "whole file read");

    const char* const begin = file.Buffer();
    const char* const end = begin + file.byteCount;
    Check(*end == '\0', "text ends with a zero byte");
    Check(file.sectionCount >= 0 && file.sectionCount <= std::count(data, data + size, '['),
          "at most one section per [");
    Check(file.GetSection(-1) == nullptr && file.GetSection(file.sectionCount) == nullptr, "no section outside");

    const char* previousEnd = begin;
    for (int32_t i = 0; i < file.sectionCount; ++i) {
        ProfileSection& section = *file.GetSection(i);
        Check(section.name >= previousEnd && section.name < end, "name inside the buffer, in file order");
        const void* terminator = std::memchr(section.name, '\0', static_cast<size_t>(end - section.name));
        Check(terminator != nullptr && terminator < section.bodyStart, "name terminated inside its header");
        Check(section.bodyStart <= section.bodyEnd, "body starts before it ends");
        Check(section.bodyEnd <= end, "body inside the text");
        Check(*section.bodyEnd == '[' || *section.bodyEnd == '\0', "body ends at a header or the text's end");
        previousEnd = section.bodyEnd;
        for (uint32_t flags = 0; flags < 4; ++flags) {
            WalkEntries(section, flags, 80, 80);
            WalkEntries(section, flags, 1, 2);
        }
    }
    return 0;
}
