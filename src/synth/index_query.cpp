// How far speech has got: the synthesizer reports how many index commands
// are still pending, and the host's callback learns the last mark reached.
#include "common/ascii.h"
#include "driver/index_callback_call.h"
#include "driver/talvern_tts.h"
#include "serial/comm_port.h"
#include "synth/device_strings.h"

namespace {
constexpr int32_t kReplyBytes = 1000;
constexpr int kMinimumReply = 4;
}  // namespace

int32_t TalvernTTS::QueryIndexPosition() noexcept {
    if (lastIndex == 0 || port == nullptr) return 0;
    port->Write(device::kIndexQuery, sizeof device::kIndexQuery);  // with its zero byte

    // A limit of 0 collects what waits and what arrives before the tick moves on.
    char reply[kReplyBytes];
    const int received = ReadReply(reply, kReplyBytes, 0);
    if (received < kMinimumReply) return 0;

    // The newest answer wins: the last "I" that has two bytes after it.
    int at = received - 3;
    while (at >= 0 && reply[at] != 'I') --at;
    if (at < 0) return 0;

    // The two bytes carry the count low digit first.
    const char digits[3] = {reply[at + 2], reply[at + 1], '\0'};
    const int32_t pending = ascii::ParseInteger(digits, nullptr, 16);
    // Wraps as 32-bit arithmetic does: a mark near the smallest number must
    // not overflow.
    const auto reached = static_cast<int32_t>(static_cast<uint32_t>(lastIndex) - static_cast<uint32_t>(pending));
    if (indexCallback != nullptr) CallIndexCallback(indexCallback, indexCallbackData, reached);
    return 0;
}
