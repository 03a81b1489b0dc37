// The driver's side of a real serial line: bytes written to the port reach
// the device one at a time, a byte time apart. Until the device has taken a
// byte it is the port's to drop: a purge of the driver's output loses it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace emulator {

class PacedLine {
public:
    // 10 bit times a byte at `baud` (start, 8 data bits, stop).
    explicit PacedLine(int baud) : byteSeconds_(baud > 0 ? 10.0 / baud : 0) {}

    // False: the line takes bytes as they are written.
    bool paced() const { return byteSeconds_ > 0; }

    // Bytes the driver wrote at `now`.
    void Write(std::string_view bytes, double now);
    // Calls take(byte, time) for each byte the device has taken by `now`, in
    // order, with the time it finished arriving.
    template <typename Take>
    void TakeDue(double now, Take take) {
        while (head_ < queued_.size() && nextDue_ <= now) {
            take(queued_[head_++], nextDue_);
            lastTaken_ = nextDue_;
            nextDue_ += byteSeconds_;
        }
        // What was taken goes once it is most of the queue: erasing it from
        // the front at every byte time would copy the rest each time.
        if (head_ > queued_.size() / 2) {
            queued_.erase(0, head_);
            head_ = 0;
        }
    }
    // When the next byte arrives, if one is on its way.
    std::optional<double> NextDue() const;
    // A purge: what the device has not taken yet is lost. Returns how many
    // bytes that was.
    size_t Drop();

private:
    double byteSeconds_;
    std::string queued_;
    size_t head_ = 0;     // the next byte to arrive in queued_
    double nextDue_ = 0;  // of queued_[head_]
    double lastTaken_ = 0;
};

}  // namespace emulator
