/*
 * Drives the emulator by text: the methods that script or question it build one command line each
 * and hand it to Command, which returns the value or throws. Raw bytes cross the channel as
 * hexadecimal in both directions, since a command is a single line. A constructor must first learn
 * the address and port description from the info file and connect, so a finished object has both.
 * The transcript takes another way: it is read from a file in the info file's directory, without
 * the channel. The waiting methods poll through WaitFor.
 */
#include "emulator_client.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "hex_codec.h"

namespace e2e {

namespace {

#ifdef _WIN32
// Windows programs see the Unix path that the test's environment gives;
// under Wine the Linux root is drive Z:.
std::string HostPath(std::string path) {
    // Relative paths and those that already start with a drive pass unchanged; "/tmp/run/info"
    // becomes "Z:\tmp\run\info".
    if (path.empty() || path[0] != '/') return path;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return "Z:" + path;
}
#else
std::string HostPath(std::string path) { return path; }
#endif

// `what` only names the answer in the error message.
std::string Decode(const std::string& hex, const std::string& what) {
    auto bytes = hex_codec::Decode(hex);
    if (!bytes) throw EmulatorError("emulator: " + what + " is not hexadecimal: " + hex);
    return *bytes;
}

}  // namespace

ScriptedReply ScriptedReply::Bytes(std::string_view bytes) { return ScriptedReply(hex_codec::Encode(bytes)); }

namespace {

std::string OwnInfoPath() {
    const char* infoPath = std::getenv("TALVERN_EMULATOR_INFO");
    // A variable that is set but empty counts as not set.
    if (infoPath == nullptr || *infoPath == '\0') {
        throw EmulatorError("TALVERN_EMULATOR_INFO is not set: run the test through ctest, whose fixture starts the emulator");
    }
    return infoPath;
}

}  // namespace

EmulatorClient::EmulatorClient() : EmulatorClient(OwnInfoPath()) {}

// The directory is cut off at the last '/' before HostPath turns the slashes round.
// "/tmp/run/info" gives "/tmp/run/transcript.log"; without any slash, npos + 1 wraps to 0, the
// directory is empty and the bare file name remains.
EmulatorClient::EmulatorClient(const std::string& infoPath)
    : transcriptPath_(HostPath(infoPath.substr(0, infoPath.find_last_of('/') + 1) + "transcript.log")) {
    std::ifstream info(HostPath(infoPath));
    if (!info) throw EmulatorError(std::string("cannot read the emulator info file ") + infoPath);
    std::string line, address;
    while (std::getline(info, line)) {
        // rfind from position 0 can match only at the start of the line, so this is a prefix test;
        // 8 and 5 are the lengths of the two keys. Other lines are skipped, and of a repeated key
        // the last one counts.
        if (line.rfind("control=", 0) == 0) address = line.substr(8);
        if (line.rfind("port=", 0) == 0) portDescription_ = line.substr(5);
    }
    if (address.empty() || portDescription_.empty()) {
        throw EmulatorError("the emulator info file " + infoPath + " lacks control= or port=");
    }
    if (const host::Result<void> connected = control_.Connect(address); !connected) {
        throw EmulatorError("the emulator's control channel: " + connected.problem().message);
    }
}

EmulatorClient::~EmulatorClient() = default;

std::string EmulatorClient::Command(const std::string& line) {
    const host::EmulatorControl::Reply reply = control_.Command(line);
    if (reply.ok) return reply.value;
    // A lost connection and a refused command both come back as not ok; only the state of the
    // channel tells them apart. The line is cut to 80 characters because an inject command can
    // carry long hexadecimal data.
    if (!control_.connected()) throw EmulatorError("the emulator's control channel failed at: " + line.substr(0, 80));
    throw EmulatorError("emulator: \"" + line.substr(0, 80) + "\" gave \"" + reply.value + "\"");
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

std::string EmulatorClient::Transcript() const {
    std::ifstream file(transcriptPath_, std::ios::binary);
    if (!file) throw EmulatorError("cannot read the emulator's transcript " + transcriptPath_);
    std::ostringstream text;
    // An empty transcript sets the stream's failbit here, but str() still gives the empty string.
    text << file.rdbuf();
    return text.str();
}

void EmulatorClient::SetLanguages(const std::vector<std::string>& names) {
    std::string list;
    // The separator goes before a name once the list has content: "German" and "UK English" become
    // "German|UK English".
    for (const std::string& name : names) list += (list.empty() ? "" : "|") + name;
    Command("languages " + list);
}

void EmulatorClient::SetRate(double rate) {
    std::ostringstream text;
    // A stream writes the short form, "1" or "0.5", where std::to_string would give "1.000000".
    text << rate;
    Command("rate " + text.str());
}

bool EmulatorClient::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Tested before the deadline, so the condition is asked at least once even with a time-out
        // of 0, and once more after the last sleep.
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string EmulatorClient::WaitReceived(size_t bytes, int timeoutMs) {
    std::string received;
    // The assignment inside the condition keeps the latest answer, so on a time-out the caller
    // still gets what did arrive, which may be shorter than `bytes`.
    WaitFor([&] { return (received = Received()).size() >= bytes; }, timeoutMs);
    return received;
}

bool EmulatorClient::WaitIdle(int timeoutMs) {
    return WaitFor([&] { return Idle(); }, timeoutMs);
}

}  // namespace e2e
