#include "control_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace emulator {

namespace {

bool SendAll(int socket, const std::string& text) {
    for (size_t sent = 0; sent < text.size();) {
        ssize_t count = send(socket, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        sent += static_cast<size_t>(count);
    }
    return true;
}

}  // namespace

ControlServer::~ControlServer() {
    for (const Connection& connection : connections_) close(connection.socket);
    if (listener_ >= 0) close(listener_);
}

bool ControlServer::Listen(uint16_t port, std::string& error) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int reuse = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0 ||
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        error = std::string("control port ") + std::to_string(port) + ": " + std::strerror(errno);
        return false;
    }
    port_ = ntohs(address.sin_port);
    return true;
}

void ControlServer::AppendPollEntries(std::vector<pollfd>& entries) const {
    entries.push_back({listener_, POLLIN, 0});
    for (const Connection& connection : connections_) entries.push_back({connection.socket, POLLIN, 0});
}

void ControlServer::Serve(const pollfd* entries, const Handler& handler) {
    // Entries follow the order of AppendPollEntries; connections accepted
    // here are polled from the next round on.
    std::vector<Connection> kept;
    for (size_t i = 0; i < connections_.size(); ++i) {
        bool ready = entries[i + 1].revents != 0;
        if (!ready || ServeConnection(connections_[i], handler)) {
            kept.push_back(std::move(connections_[i]));
        } else {
            close(connections_[i].socket);
        }
    }
    connections_ = std::move(kept);
    if ((entries[0].revents & POLLIN) != 0) {
        int socket = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket >= 0) connections_.push_back({socket, {}});
    }
}

bool ControlServer::ServeConnection(Connection& connection, const Handler& handler) {
    char buffer[4096];
    ssize_t count = recv(connection.socket, buffer, sizeof buffer, 0);
    if (count < 0 && errno == EINTR) return true;
    if (count <= 0) return false;
    // Only the new bytes are searched, and what the lines took goes once
    // at the end: a long line or many short ones cost no repeated work.
    const size_t searchFrom = connection.unread.size();
    connection.unread.append(buffer, static_cast<size_t>(count));
    size_t start = 0;
    for (size_t end = connection.unread.find('\n', searchFrom); end != std::string::npos;
         end = connection.unread.find('\n', start)) {
        std::string line = connection.unread.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!SendAll(connection.socket, handler(line) + "\n")) return false;
    }
    connection.unread.erase(0, start);
    return true;
}

}  // namespace emulator
