// Port descriptions, parsed by the system into a DCB. Parsing touches no
// device, so tests on a double of the device parse for real.
#include <windows.h>

#include <cstring>

#include "platform/line_settings_description.h"
#include "platform/platform.h"

namespace platform {

static_assert(sizeof(DCB) <= sizeof(LineSettings::storage), "a DCB fits the line settings");

// BuildCommDCBA reads the whole description, the device's name included.
bool ParseLineSettings(const char* description, size_t, LineSettings& settings) noexcept {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    const bool parsed = BuildCommDCBA(description, &dcb) != FALSE;
    std::memcpy(settings.storage, &dcb, sizeof dcb);
    return parsed;
}

LineSettingsDescription DescribeLineSettings(const LineSettings& settings) noexcept {
    DCB dcb;
    std::memcpy(&dcb, settings.storage, sizeof dcb);
    LineSettingsDescription line;
    line.baudRate = dcb.BaudRate;
    line.dataBits = dcb.ByteSize;
    line.parity = static_cast<Parity>(dcb.Parity);
    line.stopBits = static_cast<StopBits>(dcb.StopBits);
    line.outputXonXoff = dcb.fOutX != 0;
    line.inputXonXoff = dcb.fInX != 0;
    line.outputWaitsOnCts = dcb.fOutxCtsFlow != 0;
    line.outputWaitsOnDsr = dcb.fOutxDsrFlow != 0;
    line.inputNeedsDsr = dcb.fDsrSensitivity != 0;
    line.dtr = static_cast<LineControl>(dcb.fDtrControl);
    line.rts = static_cast<LineControl>(dcb.fRtsControl);
    return line;
}

}  // namespace platform
