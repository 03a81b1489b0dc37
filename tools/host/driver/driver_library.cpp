#include "driver/driver_library.h"

#include <cstdio>
#include <utility>

#include "driver/library_file.h"

namespace host {

namespace {

// Every entry of the table has its types listed (an entry without would not
// compile here).
template <int... Numbers>
constexpr bool EveryEntryListed(std::integer_sequence<int, Numbers...>) {
    return ((sizeof(EntrySignature<static_cast<Entry>(Numbers + 1)>) > 0) && ...);
}
static_assert(EveryEntryListed(std::make_integer_sequence<int, kEntryCount>{}));

using GetInterfaceFunction = int32_t (*)(void** object);
using GetVersionFunction = int32_t (*)();

}  // namespace

Result<void> DriverLibrary::Load(const std::string& path) {
    Unload();
    const Result<void*> opened = OpenLibrary(path);
    if (!opened) return opened.problem();
    void* library = *opened;
    auto getInterface = reinterpret_cast<GetInterfaceFunction>(Export(library, 1, "GetTTSInterface"));
    auto getVersion = reinterpret_cast<GetVersionFunction>(Export(library, 2, "GetTTSInterfaceVersion"));
    std::string unusable;
    void* object = nullptr;
    if (getInterface == nullptr || getVersion == nullptr) {
        unusable = path + " is not a driver library: it lacks GetTTSInterface or GetTTSInterfaceVersion";
    } else if (static_cast<uint32_t>(getVersion()) != kInterfaceVersion) {
        char version[16];
        std::snprintf(version, sizeof version, "%08x", static_cast<unsigned>(getVersion()));
        unusable = path + " has interface version " + version + ", not 03200000";
    } else if (getInterface(&object) != 0 || object == nullptr) {
        unusable = path + " gave no driver object";
    }
    if (!unusable.empty()) {
        CloseLibrary(library);
        return Problem{unusable};
    }
    library_ = library;
    object_ = object;
    return {};
}

void DriverLibrary::Unload() {
    if (library_ != nullptr) CloseLibrary(library_);
    library_ = nullptr;
    object_ = nullptr;
}

template <Entry E>
std::vector<std::string> DriverLibrary::List() const {
    const char* names[64] = {};  // the driver lists at most 50
    uint16_t count = 0;
    Call<E>(names, uint32_t{0}, &count);
    std::vector<std::string> list;
    for (uint16_t i = 0; i < count && i < 64; ++i) list.push_back(Copy(names[i]));
    return list;
}

template std::vector<std::string> DriverLibrary::List<Entry::EnumVoices>() const;
template std::vector<std::string> DriverLibrary::List<Entry::EnumLanguages>() const;

}  // namespace host
