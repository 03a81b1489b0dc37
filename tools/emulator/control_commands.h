// The commands of the control channel: one line in, "ok[ VALUE]" or
// "error MESSAGE" out.
#pragma once

#include <string>
#include <string_view>

namespace emulator {

class Emulator;

std::string RunControlCommand(std::string_view line, Emulator& emulator);

}  // namespace emulator
