// The synthesizer's side of a fuzz input, played by the serial test double:
// a port opened on the double, a reply cut into reads as the input's first
// byte says, and what the driver did to the line afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CommPort;

namespace fuzz {

// A fresh double with the port open on it and nothing logged yet.
void OpenPortOnDouble(CommPort& port);

// Queues the reply in reads of the size the script byte gives (its low four
// bits, 0 for the whole reply at once), each moving the tick count on by
// bits 4 and 5 in milliseconds; when bits 6 and 7 are both set, one of the
// first four reads of the reply fails. A read after the reply finds nothing
// and outlasts any time limit, as a wait for input would.
void QueueReply(uint8_t script, const uint8_t* reply, size_t size);

// The bytes the driver's read gave it: those delivered, none after a failed read.
std::string Received(const uint8_t* reply);
// RTS low for every read and high again at the end.
bool RtsLowForReadsOnly();
// How many writes the driver made.
size_t WriteCount();
// The calls before the first read, in order, as the double logs them.
std::string CallsBeforeReading();

}  // namespace fuzz
