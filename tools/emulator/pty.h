// The pseudo-terminal the driver takes for the synthesizer's serial line.
#pragma once

#include <optional>
#include <string>

namespace emulator {

class Pty {
public:
    Pty() = default;
    ~Pty() { Close(); }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    // A new pair: the slave in raw mode and held open by us for as long as
    // the pair lives (without it, reads on the master fail once the driver
    // closes the port); the master non-blocking and in packet mode, so that
    // the driver's purges show as status bytes.
    bool Open(std::string& error);
    // Both ends: the driver's reads and writes fail from now on.
    void Close();
    bool IsOpen() const { return master_ >= 0; }

    int master() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }

    // The line as the driver set it: "BAUD,PARITY,DATA,STOP,CRTSCTS".
    std::optional<std::string> LineSettings() const;
    // The speed the driver set, in bits per second; -1 when it cannot be read.
    long Baud() const;
    // Drops what we wrote and the driver has not read yet.
    void DiscardUnreadReplies();

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

// Makes `link` a symbolic link to `target`, replacing whatever was there in
// one step, so that an opener never finds it missing.
bool PointLink(const std::string& link, const std::string& target, std::string& error);

}  // namespace emulator
