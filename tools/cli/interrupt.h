// Ctrl-C. The handler only raises a flag: the driver takes one call at a
// time, so only the main loop, its one caller, may call StopSpeech. A second
// Ctrl-C ends the program at once, for a loop stuck in a long call.
#pragma once

namespace cli {

void CatchInterrupt();
bool Interrupted();

}  // namespace cli
