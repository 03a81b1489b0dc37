// The emulator's life: the pty, the control channel and the synthesizer in
// one poll loop, until SIGINT or SIGTERM.
#pragma once

#include <time.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "control_server.h"
#include "options.h"
#include "paced_line.h"
#include "port_watcher.h"
#include "pty.h"
#include "synthesizer.h"
#include "transcript.h"

namespace emulator {

class Emulator {
public:
    Emulator(const Options& options, Transcript& transcript);
    ~Emulator();
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    // The exit code: 0 after a signal, 1 when the emulator cannot start.
    int Run();

    // What the control commands act on.
    double Now() const;
    Synthesizer& synthesizer() { return synthesizer_; }
    Transcript& transcript() { return transcript_; }
    // Takes in everything the driver has written so far and brings speech up
    // to now, so that an answer covers all that came before the question.
    void CatchUp();
    // Back to the defaults, with a working line and nothing left unread on it.
    bool ResetDevice(std::string& error);
    // False when the line is hung up.
    bool Inject(std::string_view bytes);
    void Hangup();
    bool Revive(std::string& error);
    std::optional<std::string> LineSettings() const { return pty_.LineSettings(); }
    const std::string& portPath() const { return pty_.slavePath(); }

private:
    bool Start(std::string& error);
    // How long poll may wait; null: until something happens.
    std::optional<timespec> PollTimeout() const;
    // Hands the device the bytes that have come down the line by `now`, then
    // brings speech up to it.
    void Advance(double now);
    void ReadPort(bool reportPurges);
    void ReportPortChanges();
    void WriteDue();

    Options options_;
    Transcript& transcript_;
    Synthesizer synthesizer_;
    PacedLine line_;
    Pty pty_;
    PortWatcher watcher_;
    ControlServer control_;
    int signals_ = -1;
    std::string outgoing_;  // due bytes the line has not taken yet
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace emulator
