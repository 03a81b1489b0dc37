// Placeholder until the section reader lands: no section is ever found.
#include "translation/oem_table.h"

bool OemTable::LoadCharacterSection(const char*, const char*) noexcept {
    ResetToBase();
    return false;
}
