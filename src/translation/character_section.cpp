// A language's character section of the settings file, applied over the base
// mapping: each entry "input=output" names one byte (a literal or "\<decimal>")
// on each side, and only their first bytes count.
#include "common/ascii.h"
#include "translation/oem_table.h"
#include "translation/profile_file.h"

namespace {

// The first section of that name, case folded for A to Z; later ones of the
// same name are never applied.
ProfileSection* FindSection(const ProfileFile& file, const char* sectionName) noexcept {
    for (int32_t index = 0; index < file.sectionCount; ++index) {
        ProfileSection* section = file.GetSection(index);
        if (ascii::EqualsIgnoringCase(section->name, sectionName)) return section;
    }
    return nullptr;
}

}  // namespace

bool OemTable::LoadCharacterSection(const char* path, const char* sectionName) noexcept {
    // Nothing of an earlier language survives, whatever the file holds.
    ResetToBase();
    ProfileFile file;
    if (!file.Load(path)) return false;
    ProfileSection* section = FindSection(file, sectionName);
    if (section == nullptr) return false;

    char key[80];
    char value[80];
    section->Rewind();
    while (section->NextEntry(key, sizeof key, value, sizeof value,
                              ProfileSection::DecodeKey | ProfileSection::DecodeValue)) {
        SetEntry(static_cast<uint8_t>(key[0]), static_cast<uint8_t>(value[0]));
    }
    return true;
}
