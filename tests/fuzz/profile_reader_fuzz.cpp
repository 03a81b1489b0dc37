// Feeds arbitrary settings files to the profile functions, both the lookup
// over the text in memory and ProfileInt and ProfileString over a file, and
// checks that they agree: a value found in memory is what the file gives, a
// missing one leaves the default, and a shorter buffer gets a cut of the
// same value.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "platform/platform.h"
#include "platform/posix/profile_lookup.h"

namespace {

using fuzz::Check;

constexpr size_t kValueSize = 128;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool StartsWithByteOrderMark(const std::string& text) {
    return text.rfind("\xEF\xBB\xBF", 0) == 0 || text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0;
}

// The names asked for come from the front of the input: a byte with both
// lengths (0 to 15 each), then the names.
bool TakeNames(const uint8_t*& data, size_t& size, std::string& section, std::string& key) {
    if (size < 1) return false;
    const size_t sectionLength = data[0] & 0x0Fu;
    const size_t keyLength = data[0] >> 4;
    if (size < 1 + sectionLength + keyLength) return false;
    section.assign(reinterpret_cast<const char*>(data + 1), sectionLength);
    key.assign(reinterpret_cast<const char*>(data + 1 + sectionLength), keyLength);
    section.resize(std::strlen(section.c_str()));  // names are C texts
    key.resize(std::strlen(key.c_str()));
    data += 1 + sectionLength + keyLength;
    size -= 1 + sectionLength + keyLength;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string section;
    std::string key;
    if (!TakeNames(data, size, section, key)) return 0;

    // In memory: exactly the file's bytes, no terminator, so a read past the end shows.
    const std::unique_ptr<char[]> text(new char[size]);
    std::memcpy(text.get(), data, size);
    platform::ProfileValue value{};
    const bool found = platform::FindProfileValue(text.get(), text.get() + size, section.c_str(), key.c_str(), value);
    std::string inMemory;
    if (found) {
        Check(value.text >= text.get() && value.text + value.length <= text.get() + size, "value inside the text");
        inMemory.assign(value.text, value.length);
        Check(inMemory.find('\0') == std::string::npos, "value ends at a zero byte");
        for (char c : inMemory) Check(!IsLineEnd(c), "value within its line");
    }

    const std::string path = fuzz::WriteScratch(data, size);
    char full[kValueSize];
    std::strcpy(full, "keep  ");
    platform::ProfileString(section.c_str(), key.c_str(), full, full, kValueSize, path.c_str());
    Check(std::memchr(full, '\0', kValueSize) != nullptr, "value terminated");
    for (uint32_t cut = 1; cut <= 3; ++cut) {
        char shorter[3];
        platform::ProfileString(section.c_str(), key.c_str(), "keep  ", shorter, cut, path.c_str());
        const size_t expected = std::min<size_t>(cut - 1, std::strlen(full));
        Check(std::strlen(shorter) == expected && std::strncmp(shorter, full, expected) == 0,
              "a shorter buffer gets the same value cut");
    }
    const int32_t first = platform::ProfileInt(section.c_str(), key.c_str(), 12345, path.c_str());
    const int32_t second = platform::ProfileInt(section.c_str(), key.c_str(), -7, path.c_str());
    unlink(path.c_str());

    const bool defaulted = first == 12345 && second == -7;
    Check(defaulted || first == second, "a value read does not depend on the default");
    if (StartsWithByteOrderMark(std::string(reinterpret_cast<const char*>(data), size))) return 0;  // converted first
    if (!found) {
        Check(std::strcmp(full, "keep") == 0, "the default without trailing spaces when missing");
        Check(defaulted, "the default when missing");
        return 0;
    }
    Check(inMemory.compare(0, kValueSize - 1, full) == 0, "the file gives the value found in memory, cut");
    if (inMemory.empty()) Check(defaulted, "the default for an empty value");
    return 0;
}
