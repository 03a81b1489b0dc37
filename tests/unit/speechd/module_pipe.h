// The module's command loop on a thread of its own, driven through pipes as
// speech-dispatcher drives it: the test writes commands and data, and reads
// replies and events.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fake_synthesizer.h"
#include "log.h"
#include "output_channel.h"
#include "session.h"

namespace speechd::testing {

using fake::FakeSynthesizer;

class ModulePipe {
public:
    explicit ModulePipe(FakeSynthesizer& synthesizer, SpeakerTiming timing = Fast());
    ~ModulePipe();
    ModulePipe(const ModulePipe&) = delete;
    ModulePipe& operator=(const ModulePipe&) = delete;

    // Polls every 2 ms and gives a silent device 300 ms.
    static SpeakerTiming Fast();

    void Write(const std::string& text);
    // The next line from the module, or nothing within `timeoutMs`.
    std::optional<std::string> ReadLine(int timeoutMs = 2000);
    // The lines up to and including the one that ends a reply (a code and a
    // space); an event among them is a test failure, as the server would
    // take it for the reply.
    std::vector<std::string> Reply();
    // Sends a command and gives its reply; with `data`, sends the data and
    // its "." after the first reply, and gives the final one.
    std::vector<std::string> Exchange(const std::string& command, const std::optional<std::string>& data = {});
    // Event lines until (and with) `last`, or until nothing more comes.
    std::vector<std::string> EventsUntil(const std::string& last, int timeoutMs = 2000);
    // Ends the input and waits for the command loop to return.
    void Finish();
    // Everything the module logged so far.
    std::string Logged();

private:
    FakeSynthesizer& synthesizer_;
    int toModule_[2] = {-1, -1};
    int fromModule_[2] = {-1, -1};
    std::string unread_;
    char* logText_ = nullptr;
    size_t logSize_ = 0;
    std::FILE* logSink_ = nullptr;
    std::optional<Log> log_;
    std::optional<OutputChannel> output_;
    std::optional<Session> session_;
    std::thread loop_;
};

}  // namespace speechd::testing
