#include "driver/talvern_tts.h"
#include "serial/comm_port.h"

// RTS is low exactly while a reply is read, and high again whatever the read gave.
int TalvernTTS::ReadReply(void* buffer, int32_t count, uint32_t timeLimit) noexcept {
    if (port == nullptr) return 0;
    port->SetRts(false);
    int received = port->Read(buffer, count, timeLimit);
    port->SetRts(true);
    return received;
}
