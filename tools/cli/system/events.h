// What the main loop of a command waits for, all at once: its time-out,
// Ctrl-C, new input, its own output going away and the device hanging up.
// Ctrl-C's handler only raises a flag and wakes the loop: the driver takes
// one call at a time, so only the main loop, its one caller, may call
// StopSpeech. A second Ctrl-C ends the program at once, for a loop stuck in
// a long call.
#pragma once

namespace cli {

// Catches Ctrl-C (and SIGTERM); a write to a closed pipe fails instead of
// ending the program, so that it can stop speech first.
void CatchInterrupt();
bool Interrupted();

// Wakes the wait in progress, or the next one; from any thread.
void WakeMainLoop() noexcept;

// Returns after timeoutMs (negative: no time-out), or sooner on Ctrl-C, a
// wake, standard output or error losing its reader, or a hang-up of
// deviceDescriptor (ignored when negative).
void WaitForEvents(int timeoutMs, int deviceDescriptor);

// Whether standard output or error has lost its reader: a pipe whose other
// end was closed, a terminal that hung up, or a write that failed.
bool OutputGone();

}  // namespace cli
