#include "output_channel.h"

#include <unistd.h>

#include <cerrno>

namespace speechd {

void OutputChannel::Send(const Hold&, std::string_view lines) { Write(lines); }

uint64_t OutputChannel::StartMessage(const Hold&) {
    speaking_ = ++lastMessage_;
    begun_ = false;
    return speaking_;
}

bool OutputChannel::EndMessage(const Hold&, std::string_view event) {
    if (speaking_ == 0) return false;
    if (!begun_) Write("701 BEGIN\n");
    Write(event);
    speaking_ = 0;
    return true;
}

bool OutputChannel::Begin(uint64_t id) {
    Hold hold(mutex_);
    if (speaking_ != id || id == 0) return false;
    Write("701 BEGIN\n");
    begun_ = true;
    return true;
}

bool OutputChannel::SendEvents(uint64_t id, std::string_view events, bool final) {
    Hold hold(mutex_);
    if (speaking_ != id || id == 0) return false;
    Write(events);
    if (final) speaking_ = 0;
    return true;
}

bool OutputChannel::IsSpeaking(uint64_t id) {
    Hold hold(mutex_);
    return speaking_ == id && id != 0;
}

// A server that has gone away is noticed by the command loop at the end of
// its input; here the bytes are simply lost.
void OutputChannel::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd_, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<size_t>(written));
        } else if (written < 0 && errno != EINTR) {
            return;
        }
    }
}

}  // namespace speechd
