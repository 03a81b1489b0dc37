#include "emulator.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <vector>

#include "control_commands.h"
#include "speech_factory.h"

namespace emulator {

Emulator::Emulator(const Options& options, Transcript& transcript)
    : options_(options),
      transcript_(transcript),
      synthesizer_(options.device, transcript),
      line_(options.lineBaud) {}

Emulator::~Emulator() {
    if (signals_ >= 0) close(signals_);
}

double Emulator::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

bool Emulator::Start(std::string& error) {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    signals_ = signalfd(-1, &stopSignals, SFD_CLOEXEC);
    if (signals_ < 0) {
        error = "signalfd failed";
        return false;
    }
    // After the signals are blocked: the audio's threads take the same mask.
    std::string notice;
    std::unique_ptr<Speech> speech = MakeSpeech(options_, error, notice);
    if (!speech) return false;
    if (!notice.empty()) std::fprintf(stderr, "talvern-emulator: %s\n", notice.c_str());
    synthesizer_.UseSpeech(std::move(speech));
    if (!pty_.Open(error)) return false;
    if (!options_.link.empty() && !PointLink(options_.link, pty_.slavePath(), error)) return false;
    watcher_.Watch(pty_.slavePath());
    if (options_.controlPort && !control_.Listen(*options_.controlPort, error)) return false;

    std::printf("%s\n", pty_.slavePath().c_str());
    if (options_.controlPort) std::printf("control 127.0.0.1:%u\n", static_cast<unsigned>(control_.port()));
    std::fflush(stdout);
    // Where the transcript's clock starts on the system's monotonic clock, so
    // that a script can set its own times beside the device's.
    const auto since = std::chrono::duration_cast<std::chrono::microseconds>(start_.time_since_epoch()).count();
    transcript_.Log(Now(), "start", {{"path", pty_.slavePath()}, {"monotonic-us", since}});
    return true;
}

int Emulator::Run() {
    std::string error;
    if (!Start(error)) {
        std::fprintf(stderr, "talvern-emulator: %s\n", error.c_str());
        return 1;
    }
    ControlServer::Handler handler = [this](std::string_view command) { return RunControlCommand(command, *this); };
    for (;;) {
        short portEvents = static_cast<short>(POLLIN | (outgoing_.empty() ? 0 : POLLOUT));
        std::vector<pollfd> entries = {
            {signals_, POLLIN, 0},
            {pty_.master(), portEvents, 0},
            {watcher_.descriptor(), POLLIN, 0},
            {synthesizer_.WakeDescriptor(), POLLIN, 0}};
        if (options_.controlPort) control_.AppendPollEntries(entries);
        std::optional<timespec> timeout = PollTimeout();
        if (ppoll(entries.data(), entries.size(), timeout ? &*timeout : nullptr, nullptr) < 0 && errno != EINTR) {
            break;
        }
        if (entries[0].revents != 0) break;
        // An open comes before the data that follows it (and a close, below,
        // after the data before it).
        if (entries[2].revents != 0) ReportPortChanges();
        if ((entries[1].revents & POLLIN) != 0) ReadPort(true);
        if (options_.controlPort) control_.Serve(&entries[4], handler);
        Advance(Now());
        WriteDue();
    }
    // What came before the stop still belongs in the transcript: a driver
    // that closed the port just before shows its close.
    ReportPortChanges();
    if (!options_.link.empty()) unlink(options_.link.c_str());
    transcript_.Log(Now(), "exit");
    return 0;
}

std::optional<timespec> Emulator::PollTimeout() const {
    std::optional<double> due = synthesizer_.NextDue();
    std::optional<double> byteDue = line_.NextDue();
    if (byteDue && (!due || *byteDue < *due)) due = byteDue;
    if (!due) return std::nullopt;
    const double wait = std::max(0.0, *due - Now());
    const double seconds = std::floor(wait);
    return timespec{static_cast<time_t>(seconds), static_cast<long>(std::ceil((wait - seconds) * 1e9))};
}

void Emulator::Advance(double now) {
    line_.TakeDue(now, [this](char byte, double at) { synthesizer_.Receive(std::string_view(&byte, 1), at); });
    synthesizer_.Advance(now);
}

void Emulator::ReadPort(bool reportPurges) {
    // In packet mode every read starts with a status byte: 0 for data, or
    // flags telling that the driver flushed a queue of its side.
    char buffer[4097];
    ssize_t count;
    while (pty_.IsOpen() && (count = read(pty_.master(), buffer, sizeof buffer)) > 0) {
        unsigned char status = static_cast<unsigned char>(buffer[0]);
        const std::string_view data(buffer + 1, static_cast<size_t>(count - 1));
        if (status == TIOCPKT_DATA) {
            if (options_.answerBaud > 0 && pty_.Baud() != options_.answerBaud) {
                // At the wrong speed every byte is noise; above 127 it can
                // never be a command.
                for (ssize_t i = 1; i < count; ++i) buffer[i] = static_cast<char>(buffer[i] | 0x80);
            }
            if (line_.paced()) {
                line_.Write(data, Now());
            } else {
                synthesizer_.Receive(data, Now());
            }
            continue;
        }
        const int input = (status & TIOCPKT_FLUSHREAD) != 0 ? 1 : 0;
        const int output = (status & TIOCPKT_FLUSHWRITE) != 0 ? 1 : 0;
        if (output == 1) Advance(Now());  // what arrived before the purge is the device's
        const size_t dropped = output == 1 ? line_.Drop() : 0;
        if (!reportPurges || input + output == 0) continue;
        if (line_.paced()) {
            transcript_.Log(Now(), "purge", {{"input", input}, {"output", output}, {"dropped", dropped}});
        } else {
            transcript_.Log(Now(), "purge", {{"input", input}, {"output", output}});
        }
    }
}

void Emulator::ReportPortChanges() {
    for (PortWatcher::Change change : watcher_.TakeChanges()) {
        if (change == PortWatcher::Change::Closed) ReadPort(true);
        transcript_.Log(Now(), change == PortWatcher::Change::Opened ? "open" : "close");
    }
}

void Emulator::WriteDue() {
    outgoing_ += synthesizer_.TakeDueOutput(Now());
    if (!pty_.IsOpen()) outgoing_.clear();
    while (!outgoing_.empty()) {
        ssize_t count = write(pty_.master(), outgoing_.data(), outgoing_.size());
        if (count <= 0) break;  // the line is full: the rest waits for POLLOUT
        outgoing_.erase(0, static_cast<size_t>(count));
    }
}

void Emulator::CatchUp() {
    ReportPortChanges();
    ReadPort(true);
    Advance(Now());
}

bool Emulator::ResetDevice(std::string& error) {
    CatchUp();
    if (!pty_.IsOpen() && !Revive(error)) return false;
    pty_.DiscardUnreadReplies();
    ReadPort(false);  // our own flush is no purge by the driver
    synthesizer_.Reset();
    line_.Drop();
    outgoing_.clear();
    return true;
}

bool Emulator::Inject(std::string_view bytes) {
    if (!pty_.IsOpen()) return false;
    outgoing_ += bytes;
    WriteDue();
    return true;
}

void Emulator::Hangup() {
    pty_.Close();
    watcher_.Watch("");
    if (!options_.link.empty()) unlink(options_.link.c_str());
    synthesizer_.DropOutput();
    line_.Drop();
    outgoing_.clear();
}

bool Emulator::Revive(std::string& error) {
    Hangup();
    if (!pty_.Open(error)) return false;
    if (!options_.link.empty() && !PointLink(options_.link, pty_.slavePath(), error)) return false;
    watcher_.Watch(pty_.slavePath());
    transcript_.Log(Now(), "revive", {{"path", pty_.slavePath()}});
    return true;
}

}  // namespace emulator
