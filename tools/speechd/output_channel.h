// The module's standard output, shared by the command loop (replies) and the
// speaking thread (events). Speech-dispatcher reads the line after a command
// as its reply, so no event may come between the two: a command holds the
// channel from its line to its reply. An event of a message goes out only
// while that message is the one being spoken, so that nothing follows its
// 702 END, 703 STOP or 704 PAUSE.
#pragma once

#include <cstdint>
#include <mutex>
#include <string_view>

namespace speechd {

class OutputChannel {
public:
    using Hold = std::unique_lock<std::mutex>;

    explicit OutputChannel(int fd) : fd_(fd) {}

    // Held while a command is answered.
    Hold Exchange() { return Hold(mutex_); }
    // Writes whole lines, each ending in a line feed.
    void Send(const Hold& hold, std::string_view lines);

    // Makes a new message the one being spoken and returns its number.
    uint64_t StartMessage(const Hold& hold);
    // The number of the message being spoken; 0 when none is.
    uint64_t CurrentMessage(const Hold&) const { return speaking_; }
    // Sends `event` for the message being spoken and ends it, after the
    // 701 BEGIN that every end needs if the message has not had it yet; false
    // when no message is being spoken.
    bool EndMessage(const Hold& hold, std::string_view event);

    // For the speaking thread. Begin sends 701 BEGIN; SendEvents sends
    // `events` and ends the message when `final`. Both only while message
    // `id` is the one being spoken, and false when it is not.
    bool Begin(uint64_t id);
    bool SendEvents(uint64_t id, std::string_view events, bool final);
    bool IsSpeaking(uint64_t id);

private:
    void Write(std::string_view bytes);

    int fd_;
    std::mutex mutex_;
    uint64_t lastMessage_ = 0;
    uint64_t speaking_ = 0;  // 0: none
    bool begun_ = false;
};

}  // namespace speechd
