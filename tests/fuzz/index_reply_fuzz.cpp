// Feeds arbitrary replies to the index position query through the serial
// device's test double and checks the callback against a plain reading of the
// reply: the last "I" with two bytes after it, those two read as a hexadecimal
// number, high digit second.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/talvern_tts.h"
#include "fake_platform.h"
#include "fuzz_check.h"
#include "reply_script.h"
#include "serial/comm_port.h"

namespace {

using fuzz::Check;

struct Notification {
    int calls = 0;
    int32_t userValue = 0;
    int32_t index = 0;
} notified;

int32_t RecordIndex(int32_t userValue, int32_t index) {
    ++notified.calls;
    notified.userValue = userValue;
    notified.index = index;
    return 0;
}

// The pending count the reply carries, or false when it carries none.
bool ReferencePending(const std::string& reply, int32_t& pending) {
    if (reply.size() < 4) return false;
    const size_t at = reply.find_last_of('I', reply.size() - 3);
    if (at == std::string::npos) return false;
    const std::string digits{reply[at + 2], reply[at + 1]};
    pending = static_cast<int32_t>(std::strtol(digits.c_str(), nullptr, 16));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Input: the script byte of QueueReply, lastIndex (4 bytes, little end
    // first), a byte whose low bit registers the callback, the device's reply.
    if (size < 6) return 0;
    int32_t lastIndex = 0;
    std::memcpy(&lastIndex, data + 1, sizeof lastIndex);
    const bool withCallback = (data[5] & 1) != 0;
    const uint8_t* const reply = data + 6;

    static TalvernTTS tts;
    CommPort port;
    fuzz::OpenPortOnDouble(port);
    fuzz::QueueReply(data[0], reply, size - 6);
    tts.lastIndex = lastIndex;
    tts.SetIndexCallback(withCallback ? RecordIndex : nullptr, 77);
    tts.port = &port;
    notified = Notification{};

    Check(tts.QueryIndexPosition() == 0, "result 0");
    tts.port = nullptr;

    Check(tts.lastIndex == lastIndex, "lastIndex unchanged");
    if (lastIndex == 0) {
        Check(fuzz::CallsBeforeReading().empty() && notified.calls == 0, "nothing done without a mark");
        return 0;
    }
    Check(fuzz::WriteCount() == 1 && fake::Platform().written == std::string("@I?\r", 5),
          "one query with its zero byte");
    Check(fuzz::RtsLowForReadsOnly(), "RTS low for the reads only");

    const std::string received = fuzz::Received(reply);
    Check(received.size() <= 1000, "no more than the reply buffer");
    int32_t pending = 0;
    if (!withCallback || !ReferencePending(received, pending)) {
        Check(notified.calls == 0, "no callback");
        return 0;
    }
    const auto expected = static_cast<int32_t>(static_cast<uint32_t>(lastIndex) - static_cast<uint32_t>(pending));
    Check(notified.calls == 1 && notified.userValue == 77, "one callback with the user value");
    Check(notified.index == expected, "lastIndex minus the pending count");
    return 0;
}
