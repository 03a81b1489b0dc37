// A scriptable double of the serial device and the clock of platform.h, for
// unit tests of the code above them. It plays one device; reads follow a
// script, the tick count moves only when a read or a sleep says so, and
// every call is logged in order.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace fake {

struct ScriptedRead {
    std::string bytes;     // delivered up to the length asked; the rest waits for the next read
    uint32_t elapse = 0;   // milliseconds the tick count moves on during the read
    bool fails = false;
};

struct ReadCall {
    uint32_t length;
    uint32_t startTick;
    uint32_t timeLimit;
    uint32_t delivered;
};

struct FakePlatform {
    // What the double does.
    uint32_t tick = 0;
    // A read after the script ran out finds nothing and takes this long.
    uint32_t idleReadElapse = 1;
    std::deque<ScriptedRead> reads;
    bool openFails = false;
    bool lineSettingsFail = false;
    bool timeoutsFail = false;
    bool writeFails = false;
    uint32_t writeCapacity = UINT32_MAX;  // bytes writes take before the write time-out runs out

    // What was done to it. Calls on a handle other than the open device's
    // are logged as "stray ...".
    std::vector<std::string> calls;
    std::vector<ReadCall> readCalls;
    std::string written;
};

// The one double the platform functions act on; each test starts with Reset.
FakePlatform& Platform();
void Reset();

}  // namespace fake
