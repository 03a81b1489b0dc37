// The synthesizer emulator's control channel, as a client: one TCP
// connection on the loopback interface, one command line at a time, each
// answered by one line ("ok", "ok VALUE" or "error ..."). The command-line
// host asks the emulator it started whether it has spoken everything; the
// tests steer theirs. Works in both builds (Winsock under Wine).
#pragma once

#include <cstdint>
#include <string>

#include "base/result.h"

namespace host {

class EmulatorControl {
public:
    EmulatorControl();
    ~EmulatorControl();
    EmulatorControl(const EmulatorControl&) = delete;
    EmulatorControl& operator=(const EmulatorControl&) = delete;

    // Connects to "ADDRESS:PORT", as the emulator reports its channel.
    Result<void> Connect(const std::string& address);
    bool connected() const { return socket_ != kNoSocket; }

    struct Reply {
        bool ok = false;
        // After "ok": the value; otherwise the whole answer, or empty when
        // the connection failed or no answer came within the time.
        std::string value;
    };
    // Sends `line` and waits up to timeoutMs (-1: as long as it takes) for
    // the answer, which may be megabytes long.
    Reply Command(const std::string& line, int timeoutMs = -1);

private:
    static constexpr std::intptr_t kNoSocket = -1;
    // The system's side (emulator_control_posix.cpp, _win32.cpp).
    bool SendAll(const std::string& bytes);
    // Appends what arrives within timeoutMs; false at the end or the time.
    bool Receive(std::string& into, int timeoutMs);
    void CloseSocket();
    bool ReadLine(std::string& line, int timeoutMs);

    std::intptr_t socket_ = kNoSocket;
    std::string unread_;
    bool systemReady_ = false;
};

}  // namespace host
