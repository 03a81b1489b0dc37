// The engine's COM class: the identifier that its voice token names
// (host::sapi_voice::kEngineClassId, the same in the registry's form).
#pragma once

#include <windows.h>

namespace sapi {

constexpr CLSID kEngineClass = {0x9c8496cb, 0xb7f1, 0x4b92, {0xba, 0x2b, 0xe5, 0xa5, 0x9c, 0x43, 0x9c, 0xcf}};

}  // namespace sapi
