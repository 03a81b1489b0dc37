/*
 * Carries the control channel over a blocking IPv4 TCP socket. Connect replaces an earlier
 * connection, SendAll writes a whole command, and Receive adds one chunk of the answer to the
 * caller's buffer. A false from either of these reaches Command, which closes the socket.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "process/emulator_control.h"

namespace host {

EmulatorControl::EmulatorControl() = default;
EmulatorControl::~EmulatorControl() { CloseSocket(); }

Result<void> EmulatorControl::Connect(const std::string& address) {
    CloseSocket();
    const size_t colon = address.rfind(':');
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    if (colon == std::string::npos || inet_pton(AF_INET, address.substr(0, colon).c_str(), &peer.sin_addr) != 1) {
        return Problem{"\"" + address + "\" is no address:port of IPv4"};
    }
    peer.sin_port = htons(static_cast<uint16_t>(std::atoi(address.c_str() + colon + 1)));
    const int connection = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection < 0 || connect(connection, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
        // Saved before close, which may change errno.
        const int error = errno;
        if (connection >= 0) close(connection);
        return Problem{"cannot connect to " + address + ": " + std::strerror(error)};
    }
    socket_ = connection;
    return {};
}

void EmulatorControl::CloseSocket() {
    if (socket_ != kNoSocket) close(static_cast<int>(socket_));
    socket_ = kNoSocket;
    // Bytes left from the old connection would otherwise be read as the start of the first answer
    // on a new one.
    unread_.clear();
}

bool EmulatorControl::SendAll(const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        // MSG_NOSIGNAL makes a closed connection an error return instead of a SIGPIPE that could
        // end the process. A send may take only part of the bytes, so the loop goes on from
        // `sent`.
        const ssize_t count = send(static_cast<int>(socket_), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        sent += static_cast<size_t>(count);
    }
    return true;
}

bool EmulatorControl::Receive(std::string& into, int timeoutMs) {
    pollfd ready{static_cast<int>(socket_), POLLIN, 0};
    int polled;
    while ((polled = poll(&ready, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    if (polled <= 0) return false;
    char buffer[4096];
    const ssize_t count = recv(static_cast<int>(socket_), buffer, sizeof buffer, 0);
    // A count of 0 means that the other side has closed the connection.
    if (count <= 0) return false;
    into.append(buffer, static_cast<size_t>(count));
    return true;
}

}  // namespace host
