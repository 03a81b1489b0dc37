// A device probe's report as the child of `talvern detect` writes it to
// standard output, one field a line, and as the parent reads it back.
#pragma once

#include <optional>
#include <string>

#include "port/device_probe.h"

namespace cli {

std::string EncodeReport(const host::DeviceReport& report);
// Nothing when the text is not a report.
std::optional<host::DeviceReport> DecodeReport(const std::string& text);

}  // namespace cli
