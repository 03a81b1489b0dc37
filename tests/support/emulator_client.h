// A test's handle on the synthesizer emulator: its control channel, and the
// port description under which the library under test finds the emulated
// device, over the host core's client of the channel (both builds).
//
// The emulator is found through the file that TALVERN_EMULATOR_INFO names
// (lines "control=127.0.0.1:PORT" and "port=DESCRIPTION"), which the
// end-to-end fixture writes. Every failure to talk to the emulator, or an
// "error" answer, throws EmulatorError: a broken harness fails the test
// loudly instead of passing it quietly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "process/emulator_control.h"

namespace e2e {

class EmulatorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the emulator answers to one of the driver's queries.
class ScriptedReply {
public:
    static ScriptedReply Automatic() { return ScriptedReply("auto"); }
    static ScriptedReply Withheld() { return ScriptedReply("none"); }
    // Exactly these bytes instead of the device's answer.
    static ScriptedReply Bytes(std::string_view bytes);
    const std::string& argument() const { return argument_; }

private:
    explicit ScriptedReply(std::string argument) : argument_(std::move(argument)) {}
    std::string argument_;
};

class EmulatorClient {
public:
    // Reads the info file and connects.
    EmulatorClient();
    // The same with the info file of another emulator than the test's own.
    explicit EmulatorClient(const std::string& infoPath);
    ~EmulatorClient();
    EmulatorClient(const EmulatorClient&) = delete;
    EmulatorClient& operator=(const EmulatorClient&) = delete;

    // The description to pass to the library's Open.
    const std::string& PortDescription() const { return portDescription_; }

    // Forgets what was received and spoken and every scripted setting, and
    // gives a working line again after Hangup.
    void Reset();
    // Every byte received from the driver since the last Reset.
    std::string Received();
    // The words spoken since the last Reset.
    std::string Spoken();
    // Index commands received and not yet reached.
    int Pending();
    // Nothing left to speak.
    bool Idle();
    // Writes these bytes to the driver now.
    void Inject(std::string_view bytes);
    void SetIndexReply(const ScriptedReply& reply);
    void SetLanguageReply(const ScriptedReply& reply);
    // The languages announced, by the names the driver knows them by.
    void SetLanguages(const std::vector<std::string>& names);
    void SetReplyDelay(int milliseconds);
    // Speaking time scale: 1 real time, 0 instant.
    void SetRate(double rate);
    // The device goes away: the driver's reads and writes fail.
    void Hangup();
    // A new device under the same port description.
    void Revive();
    // The line as the driver set it: "BAUD,PARITY,DATA,STOP,CRTSCTS".
    std::string Line();
    // The emulator's transcript so far: a line per event, "SECONDS EVENT ...".
    std::string Transcript() const;

    // Asks `condition` every few milliseconds until it holds or the time is
    // up; tells whether it held.
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs);
    // What was received once at least `bytes` have arrived, or at the end
    // of the time.
    std::string WaitReceived(size_t bytes, int timeoutMs);
    bool WaitIdle(int timeoutMs);

    // One command line; the value after "ok". Throws on "error".
    std::string Command(const std::string& line);

private:
    host::EmulatorControl control_;
    std::string portDescription_;
    std::string transcriptPath_;  // beside the info file
};

}  // namespace e2e
