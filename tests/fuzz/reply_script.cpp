#include "reply_script.h"

#include <algorithm>

#include "fake_platform.h"
#include "fuzz_check.h"
#include "serial/comm_port.h"

namespace fuzz {

namespace {
// Longer than the longest time limit of the driver's reads.
constexpr uint32_t kIdleReadElapse = 1001;
}  // namespace

void OpenPortOnDouble(CommPort& port) {
    fake::Reset();
    Check(port.Open("fuzz:9600,n,8,1") == 1, "port opened on the double");
    fake::Platform().calls.clear();
}

void QueueReply(uint8_t script, const uint8_t* reply, size_t size) {
    fake::FakePlatform& platform = fake::Platform();
    platform.idleReadElapse = kIdleReadElapse;
    const size_t chunk = (script & 0x0Fu) != 0 ? script & 0x0Fu : std::max<size_t>(size, 1);
    const uint32_t elapse = (script >> 4) & 0x03u;
    const size_t failing = (script & 0xC0u) == 0xC0u ? 1u + (script & 0x03u) : 0u;
    const char* const text = reinterpret_cast<const char*>(reply);
    for (size_t at = 0, read = 1; at < size; at += chunk, ++read) {
        platform.reads.push_back({std::string(text + at, std::min(chunk, size - at)), elapse, read == failing});
    }
}

std::string Received(const uint8_t* reply) {
    const fake::FakePlatform& platform = fake::Platform();
    if (std::find(platform.calls.begin(), platform.calls.end(), "clear error") != platform.calls.end()) return {};
    size_t delivered = 0;
    for (const fake::ReadCall& call : platform.readCalls) delivered += call.delivered;
    return std::string(reinterpret_cast<const char*>(reply), delivered);
}

bool RtsLowForReadsOnly() {
    bool low = false;
    for (const std::string& call : fake::Platform().calls) {
        if (call == "rts low") low = true;
        if (call == "rts high") low = false;
        if (call == "read" && !low) return false;
    }
    return !low;
}

size_t WriteCount() {
    const auto& calls = fake::Platform().calls;
    const auto isWrite = [](const std::string& call) { return call.rfind("write ", 0) == 0; };
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), isWrite));
}

std::string CallsBeforeReading() {
    std::string before;
    for (const std::string& call : fake::Platform().calls) {
        if (call == "read") break;
        before += call + "; ";
    }
    return before;
}

}  // namespace fuzz
