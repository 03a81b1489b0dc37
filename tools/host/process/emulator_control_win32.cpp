/*
 * Carries the control channel over a Winsock TCP socket. The constructor starts Winsock and the
 * destructor shuts it down, with `systemReady_` recording whether that worked; Connect refuses to
 * go on without it. SendAll and Receive move the bytes for the shared command code, and a false
 * from them ends the connection there.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdlib>

#include "process/emulator_control.h"

namespace host {

namespace {
// The class holds the socket as an intptr_t, so its header needs no Winsock types.
SOCKET Native(std::intptr_t socket) { return static_cast<SOCKET>(socket); }
}  // namespace

EmulatorControl::EmulatorControl() {
    WSADATA data;
    systemReady_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

EmulatorControl::~EmulatorControl() {
    // The socket has to be closed while Winsock is still running; WSACleanup may only answer a
    // WSAStartup that succeeded.
    CloseSocket();
    if (systemReady_) WSACleanup();
}

Result<void> EmulatorControl::Connect(const std::string& address) {
    CloseSocket();
    if (!systemReady_) return Problem{"cannot connect to " + address + ": Winsock did not start"};
    const size_t colon = address.rfind(':');
    if (colon == std::string::npos) return Problem{"\"" + address + "\" is no address:port of IPv4"};
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<u_short>(std::atoi(address.c_str() + colon + 1)));
    peer.sin_addr.s_addr = inet_addr(address.substr(0, colon).c_str());
    const SOCKET connection = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (connection == INVALID_SOCKET || connect(connection, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
        // Fetched before closesocket, which may set an error of its own.
        const int error = WSAGetLastError();
        if (connection != INVALID_SOCKET) closesocket(connection);
        return Problem{"cannot connect to " + address + " (Winsock error " + std::to_string(error) + ")"};
    }
    socket_ = static_cast<std::intptr_t>(connection);
    return {};
}

void EmulatorControl::CloseSocket() {
    if (socket_ != kNoSocket) closesocket(Native(socket_));
    socket_ = kNoSocket;
    unread_.clear();
}

bool EmulatorControl::SendAll(const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        // send takes its length as an int and may accept fewer bytes than offered, so the rest
        // goes out in the next round.
        const int count = send(Native(socket_), bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
        if (count <= 0) return false;
        sent += static_cast<size_t>(count);
    }
    return true;
}

bool EmulatorControl::Receive(std::string& into, int timeoutMs) {
    // A negative timeout skips select and lets recv block until something arrives.
    if (timeoutMs >= 0) {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(Native(socket_), &ready);
        // Whole seconds and the rest in microseconds: 1500 ms becomes 1 s and 500000 µs.
        timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        // Winsock ignores the first argument, which is there for Berkeley compatibility.
        if (select(0, &ready, nullptr, nullptr, &limit) <= 0) return false;
    }
    char buffer[4096];
    const int count = recv(Native(socket_), buffer, sizeof buffer, 0);
    if (count <= 0) return false;
    into.append(buffer, static_cast<size_t>(count));
    return true;
}

}  // namespace host
