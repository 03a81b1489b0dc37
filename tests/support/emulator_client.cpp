#include "emulator_client.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "hex_codec.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace e2e {

namespace {

constexpr std::intptr_t kNoSocket = -1;

#ifdef _WIN32
using NativeSocket = SOCKET;
void CloseSocket(NativeSocket socket) { closesocket(socket); }
// Windows programs see the Unix path that the test's environment gives;
// under Wine the Linux root is drive Z:.
std::string HostPath(std::string path) {
    if (path.empty() || path[0] != '/') return path;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return "Z:" + path;
}
#else
using NativeSocket = int;
void CloseSocket(NativeSocket socket) { close(socket); }
std::string HostPath(std::string path) { return path; }
#endif

NativeSocket Native(std::intptr_t socket) { return static_cast<NativeSocket>(socket); }

std::string Decode(const std::string& hex, const std::string& what) {
    auto bytes = hex_codec::Decode(hex);
    if (!bytes) throw EmulatorError("emulator: " + what + " is not hexadecimal: " + hex);
    return *bytes;
}

}  // namespace

ScriptedReply ScriptedReply::Bytes(std::string_view bytes) { return ScriptedReply(hex_codec::Encode(bytes)); }

EmulatorClient::EmulatorClient() {
    const char* infoPath = std::getenv("TALVERN_EMULATOR_INFO");
    if (infoPath == nullptr || *infoPath == '\0') {
        throw EmulatorError("TALVERN_EMULATOR_INFO is not set: run the test through ctest, whose fixture starts the emulator");
    }
    std::ifstream info(HostPath(infoPath));
    if (!info) throw EmulatorError(std::string("cannot read the emulator info file ") + infoPath);
    std::string line, address;
    while (std::getline(info, line)) {
        if (line.rfind("control=", 0) == 0) address = line.substr(8);
        if (line.rfind("port=", 0) == 0) portDescription_ = line.substr(5);
    }
    if (address.empty() || portDescription_.empty()) {
        throw EmulatorError(std::string("the emulator info file ") + infoPath + " lacks control= or port=");
    }
    Connect(address);
}

EmulatorClient::~EmulatorClient() {
    if (socket_ != kNoSocket) CloseSocket(Native(socket_));
#ifdef _WIN32
    WSACleanup();
#endif
}

void EmulatorClient::Connect(const std::string& address) {
#ifdef _WIN32
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw EmulatorError("WSAStartup failed");
#endif
    size_t colon = address.rfind(':');
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(std::atoi(address.c_str() + colon + 1)));
    peer.sin_addr.s_addr = inet_addr(address.substr(0, colon).c_str());
    NativeSocket socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    socket_ = static_cast<std::intptr_t>(socket);
    if (colon == std::string::npos || socket_ == kNoSocket ||
        connect(socket, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
        throw EmulatorError("cannot connect to the emulator at " + address);
    }
}

std::string EmulatorClient::ReadLine() {
    // Only new bytes are searched: an answer may be megabytes long.
    size_t end, searched = 0;
    while ((end = unread_.find('\n', searched)) == std::string::npos) {
        searched = unread_.size();
        char buffer[4096];
        int count = recv(Native(socket_), buffer, sizeof buffer, 0);
        if (count <= 0) throw EmulatorError("the emulator closed the control connection");
        unread_.append(buffer, static_cast<size_t>(count));
    }
    std::string line = unread_.substr(0, end);
    unread_.erase(0, end + 1);
    return line;
}

std::string EmulatorClient::Command(const std::string& line) {
    std::string request = line + "\n";
    for (size_t sent = 0; sent < request.size();) {
        int count = send(Native(socket_), request.data() + sent, static_cast<int>(request.size() - sent), 0);
        if (count <= 0) throw EmulatorError("cannot send to the emulator: " + line);
        sent += static_cast<size_t>(count);
    }
    std::string answer = ReadLine();
    if (answer == "ok") return {};
    if (answer.rfind("ok ", 0) == 0) return answer.substr(3);
    throw EmulatorError("emulator: \"" + line.substr(0, 80) + "\" gave \"" + answer + "\"");
}

void EmulatorClient::Reset() { Command("reset"); }
std::string EmulatorClient::Received() { return Decode(Command("received"), "received"); }
std::string EmulatorClient::Spoken() { return Decode(Command("spoken"), "spoken"); }
int EmulatorClient::Pending() { return std::stoi(Command("pending")); }
bool EmulatorClient::Idle() { return Command("idle") == "1"; }
void EmulatorClient::Inject(std::string_view bytes) { Command("inject " + hex_codec::Encode(bytes)); }
void EmulatorClient::SetIndexReply(const ScriptedReply& reply) { Command("index-reply " + reply.argument()); }
void EmulatorClient::SetLanguageReply(const ScriptedReply& reply) { Command("language-reply " + reply.argument()); }
void EmulatorClient::SetReplyDelay(int milliseconds) { Command("reply-delay " + std::to_string(milliseconds)); }
void EmulatorClient::Hangup() { Command("hangup"); }
void EmulatorClient::Revive() { Command("revive"); }
std::string EmulatorClient::Line() { return Command("line"); }

void EmulatorClient::SetLanguages(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : "|") + name;
    Command("languages " + list);
}

void EmulatorClient::SetRate(double rate) {
    std::ostringstream text;
    text << rate;
    Command("rate " + text.str());
}

bool EmulatorClient::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string EmulatorClient::WaitReceived(size_t bytes, int timeoutMs) {
    std::string received;
    WaitFor([&] { return (received = Received()).size() >= bytes; }, timeoutMs);
    return received;
}

bool EmulatorClient::WaitIdle(int timeoutMs) {
    return WaitFor([&] { return Idle(); }, timeoutMs);
}

}  // namespace e2e
