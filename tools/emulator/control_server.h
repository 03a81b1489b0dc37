// The tests' line-based TCP channel into the emulator, on 127.0.0.1 only.
// Each line is one command; each gets one line back.
#pragma once

#include <poll.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace emulator {

class ControlServer {
public:
    using Handler = std::function<std::string(std::string_view command)>;

    ControlServer() = default;
    ~ControlServer();
    ControlServer(const ControlServer&) = delete;
    ControlServer& operator=(const ControlServer&) = delete;

    // Port 0 picks a free port; port() then tells which.
    bool Listen(uint16_t port, std::string& error);
    uint16_t port() const { return port_; }

    // Appends the descriptors to poll; Serve takes the same entries back.
    void AppendPollEntries(std::vector<pollfd>& entries) const;
    void Serve(const pollfd* entries, const Handler& handler);

private:
    struct Connection {
        int socket;
        std::string unread;
    };

    // False when the peer is gone.
    bool ServeConnection(Connection& connection, const Handler& handler);

    int listener_ = -1;
    uint16_t port_ = 0;
    std::vector<Connection> connections_;
};

}  // namespace emulator
