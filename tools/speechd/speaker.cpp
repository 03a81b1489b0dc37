#include "speaker.h"

#include <algorithm>
#include <exception>

namespace speechd {

namespace {

host::speech::EngineOptions Options(SpeakerTiming timing) {
    host::speech::EngineOptions options;
    options.silenceLimitMs = static_cast<uint64_t>(timing.silenceLimit.count());
    // At 9600 baud a piece's write takes well under the 100 ms in which a
    // STOP must reach the device.
    options.pieceBytes = 80;
    options.aheadBytes = 160;
    return options;
}

}  // namespace

Speaker::Speaker(host::Synthesizer& synthesizer, OutputChannel& channel, Log& log, SpeakerTiming timing)
    : channel_(channel), log_(log), engine_(synthesizer, *this, Options(timing)) {}

host::Result<std::string> Speaker::Open(const std::string& port) {
    host::speech::OpenResult opened = engine_.Open(port);
    if (!opened) return host::Problem{"cannot open the synthesizer's port \"" + port + "\": " + opened.problem().message};
    return std::move(*opened);
}

void Speaker::Start() { thread_ = std::thread([this] { Run(); }); }

void Speaker::Enqueue(SpeechJob job) {
    std::lock_guard<std::mutex> lock(mutex_);
    lastId_ = job.id;
    resumePointsAhead_ = static_cast<size_t>(std::count_if(job.message.marks.begin(), job.message.marks.end(),
                                                           [](const std::string& mark) { return IsResumePoint(mark); }));
    pauseAsked_ = false;
    jobs_.push_back(std::move(job));
    wake_.notify_all();
}

void Speaker::Interrupt() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++interrupts_;
    wake_.notify_all();
}

bool Speaker::RequestPause(uint64_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (id != lastId_ || resumePointsAhead_ == 0) return false;
    pauseAsked_ = true;
    return true;
}

void Speaker::Shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        wake_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
    engine_.Close();
}

void Speaker::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    uint64_t interruptsSeen = interrupts_;
    // When the engine wants to be called again, if it does.
    bool timed = false;
    host::speech::Clock::time_point until;
    while (true) {
        const auto asked = [&] { return quit_ || !jobs_.empty() || interrupts_ != interruptsSeen; };
        if (timed) {
            wake_.wait_until(lock, until, asked);
        } else {
            wake_.wait(lock, asked);
        }
        if (quit_) return;
        std::deque<SpeechJob> jobs = std::move(jobs_);
        jobs_.clear();
        const bool interrupted = interrupts_ != interruptsSeen;
        interruptsSeen = interrupts_;
        lock.unlock();
        try {
            Take(std::move(jobs), interrupted);
            const std::optional<host::speech::Clock::time_point> next = engine_.Run(host::speech::Clock::now());
            timed = next.has_value();
            if (timed) until = *next;
        } catch (const std::exception& error) {
            // Memory or the system failed in the middle: the message is
            // lost, the module goes on with the next.
            log_.Error(std::string("the message is abandoned: ") + error.what());
            engine_.Stop();
            for (const Given& given : given_) End(given.id, "703 STOP\n");
            given_.clear();
            timed = false;
        }
        lock.lock();
    }
}

void Speaker::Take(std::deque<SpeechJob> jobs, bool interrupted) {
    // What was being spoken has been ended by the command loop already.
    if (interrupted) {
        engine_.Stop();
        given_.clear();
    }
    for (SpeechJob& job : jobs) {
        if (!channel_.IsSpeaking(job.id)) continue;  // stopped before it began
        engine_.SetSettings(job.settings);
        given_.push_back({job.id, std::move(job.message.marks)});
        engine_.Give({job.id, std::move(job.message.items)});
    }
}

void Speaker::End(uint64_t id, const char* event) {
    OutputChannel::Hold hold = channel_.Exchange();
    if (channel_.CurrentMessage(hold) == id) channel_.EndMessage(hold, event);
}

void Speaker::SequenceBegun(uint64_t id) { channel_.Begin(id); }

void Speaker::MarkReached(uint64_t id, uint32_t mark) {
    const auto given = std::find_if(given_.begin(), given_.end(), [&](const Given& entry) { return entry.id == id; });
    if (given == given_.end() || mark >= given->marks.size()) return;
    const std::string name = given->marks[mark];
    bool pausing = false;
    if (IsResumePoint(name)) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (id == lastId_) {
            if (resumePointsAhead_ > 0) --resumePointsAhead_;
            pausing = pauseAsked_;
        }
    }
    // A pause ends the message at the first resume point reached; what the
    // device says past it is said again when the server resumes.
    channel_.SendEvents(id, "700-" + name + "\n700 INDEX MARK\n" + (pausing ? "704 PAUSE\n" : ""), pausing);
    if (!pausing) return;
    engine_.Stop();
    given_.clear();
}

void Speaker::SequenceDone(uint64_t id) {
    channel_.SendEvents(id, "702 END\n", true);
    if (!given_.empty() && given_.front().id == id) given_.pop_front();
}

void Speaker::SequenceDropped(uint64_t id, const std::vector<uint32_t>&, const std::string& why) {
    if (deviceAway_)
        log_.Info("the synthesizer is still away; the message is abandoned");
    else
        log_.Error(why + "; the message is abandoned");
    End(id, "703 STOP\n");
    given_.erase(std::remove_if(given_.begin(), given_.end(), [&](const Given& given) { return given.id == id; }),
                 given_.end());
}

void Speaker::DeviceLost(const std::string& why) {
    deviceAway_ = true;
    log_.Error(why + "; its port is opened again at the next message, every 2 s at most");
    for (const Given& given : given_) End(given.id, "703 STOP\n");
    given_.clear();
}

void Speaker::DeviceBack(const std::string& port) {
    deviceAway_ = false;
    log_.Info("the synthesizer is back on " + port);
}

}  // namespace speechd
