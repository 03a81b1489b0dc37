// The engine's log: one line for each thing a user may need to know (the
// port it uses, a port that is busy, a device that went away), appended to
// %LOCALAPPDATA%\talvern\sapi.log and given to the debugger's output. SAPI
// shows an application only an HRESULT; this says why.
#pragma once

#include <string>

namespace sapi {

void Log(const std::string& line) noexcept;

}  // namespace sapi
