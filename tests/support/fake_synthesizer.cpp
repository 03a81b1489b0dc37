/*
 * Plays a speech device in memory for a host's thread and a test's thread, with one mutex over the
 * recorded state. Speak stores each text and scans it for index marks; QueryReachedIndex derives
 * the position from the last mark number and the count still pending. Without a clock, marks stay
 * pending until SpeakMarks takes them off; with one, Speak works out when each mark is due and
 * queries retire those whose time has come. A single condition variable serves both a Speak that
 * is held up and a test waiting for the host's progress.
 */
#include "fake_synthesizer.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace fake {

FakeSynthesizer::FakeSynthesizer() {
    profile.voices = {{"John", 5, 8, 9}, {"Henry", 5, 6, 9}, {"Sidney", 5, 9, 9},
                      {"Susan", 5, 11, 9}, {"Carol", 5, 10, 9}, {"Laura", 5, 12, 9}};
    profile.languages = {"U S English", "UK English", "German"};
    profile.speed = {1, 9};
    profile.pitch = {0, 15};
    profile.volume = {0, 15};
    profile.upperCasePitchIncrement = 4;
    // The default voice is the first in the list, with the same three numbers.
    profile.defaults = {"John", "U S English", 5, 8, 9};
}

host::Result<void> FakeSynthesizer::Load(const std::string& libraryPath) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before either kind of failure, so a test can check the path of a failed load too.
    library_ = libraryPath;
    if (loadThrows) throw std::bad_alloc();
    if (loadError.empty()) return {};
    return host::Problem{loadError};
}

int32_t FakeSynthesizer::Open(const std::string& portDescription) {
    // Called before the lock is taken: the mutex is not recursive, and the callback may use this
    // object's own methods.
    if (onOpen) onOpen();
    std::lock_guard<std::mutex> lock(mutex_);
    port_ = portDescription;
    // Counted whatever openResult says, so failed attempts are included.
    ++opens_;
    closed_ = false;
    return openResult;
}

void FakeSynthesizer::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
}

void FakeSynthesizer::Speak(const std::string& text) {
    std::unique_lock<std::mutex> lock(mutex_);
    // When blocked, this wakes WaitUntilStuck, and the wait then releases the mutex so that
    // BlockSpeak(false) can get in. When not blocked, the wait returns at once.
    stuck_ = blocked_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !blocked_; });
    stuck_ = false;
    // Thrown before anything is recorded, so a failed text leaves no trace in Sent or the mark
    // count.
    if (failing_) throw std::bad_alloc();
    sent_.push_back(text);
    const Clock::time_point now = clock ? clock() : Clock::time_point();
    // An idle device starts now, a busy one goes on from the end of its earlier text. At 16
    // characters a second, "abcdefgh<i3>" sent to an idle device puts mark 3 half a second from
    // now.
    saidAll_ = std::max(saidAll_, now);
    // As the driver does: every mark counts, the last one's number is kept.
    // Text outside the stand-ins takes its time to say.
    for (size_t at = 0; at < text.size();) {
        if (text[at] != '<') {
            saidAll_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / charactersPerSecond));
            ++at;
            continue;
        }
        const size_t end = text.find('>', at);
        if (text.compare(at, 2, "<i") == 0) {
            lastIndex_ = std::atoi(text.c_str() + at + 2);
            ++pending_;
            ++marksSent_;
            if (clock) spokenAt_.push_back(saidAll_);
        }
        at = end == std::string::npos ? text.size() : end + 1;
    }
    changed_.notify_all();
}

void FakeSynthesizer::StopSpeech() {
    std::lock_guard<std::mutex> lock(mutex_);
    sent_.push_back("<stop>");
    // With 0 here, queries get no answer until the next mark. marksSent_ is left alone, as it
    // counts over the object's whole life.
    lastIndex_ = 0;
    pending_ = 0;
    spokenAt_.clear();
    saidAll_ = clock ? clock() : Clock::time_point();
    changed_.notify_all();
}

int FakeSynthesizer::PendingLocked() const {
    if (!clock) return pending_;
    const Clock::time_point now = clock();
    return static_cast<int>(std::count_if(spokenAt_.begin(), spokenAt_.end(), [&](auto at) { return at > now; }));
}

std::optional<int32_t> FakeSynthesizer::QueryReachedIndex() {
    if (onQuery) onQuery();
    std::lock_guard<std::mutex> lock(mutex_);
    ++queries_;
    if (clock) {
        const Clock::time_point now = clock();
        // The times are in ascending order because saidAll_ only grows while texts are added, so
        // the first one still to come ends the loop. What remains replaces the count that Speak
        // kept.
        while (!spokenAt_.empty() && spokenAt_.front() <= now) {
            markTimes_.push_back(spokenAt_.front());
            spokenAt_.pop_front();
        }
        pending_ = static_cast<int>(spokenAt_.size());
    }
    if (!answering_ || lastIndex_ == 0) return std::nullopt;
    // Relies on marks numbered in sequence: after 5, 6 and 7 with two pending the answer is 5, and
    // with all three pending it is 4, the number before the first.
    return lastIndex_ - pending_;
}

void FakeSynthesizer::SpeakMarks(int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Stops at 0, which lets SpeakEverything pass a count larger than any real backlog.
    pending_ = pending_ > count ? pending_ - count : 0;
}

void FakeSynthesizer::SpeakEverything() { SpeakMarks(1 << 30); }

void FakeSynthesizer::SetAnswering(bool answering) {
    std::lock_guard<std::mutex> lock(mutex_);
    answering_ = answering;
}

void FakeSynthesizer::FailSpeak(bool failing) {
    std::lock_guard<std::mutex> lock(mutex_);
    failing_ = failing;
}

void FakeSynthesizer::BlockSpeak(bool blocked) {
    std::lock_guard<std::mutex> lock(mutex_);
    blocked_ = blocked;
    // Lets a Speak that is being held look at the flag again.
    changed_.notify_all();
}

bool FakeSynthesizer::WaitUntilStuck() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return stuck_; });
}

bool FakeSynthesizer::WaitForMarksSent(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The total is not reset by StopSpeech or ClearSent, so a later wait must count the earlier
    // marks in.
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return marksSent_ >= count; });
}

std::vector<std::string> FakeSynthesizer::Sent() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
}

std::string FakeSynthesizer::Written() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string joined;
    for (const std::string& text : sent_) joined += text;
    return joined;
}

void FakeSynthesizer::ClearSent() {
    std::lock_guard<std::mutex> lock(mutex_);
    sent_.clear();
}

int FakeSynthesizer::MarksSent() {
    std::lock_guard<std::mutex> lock(mutex_);
    return marksSent_;
}

int FakeSynthesizer::Queries() {
    std::lock_guard<std::mutex> lock(mutex_);
    return queries_;
}

std::vector<FakeSynthesizer::Clock::time_point> FakeSynthesizer::MarkTimes() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Filled by queries: a mark appears only once a query has come at or after its time, and marks
    // dropped by StopSpeech do not appear.
    return markTimes_;
}

std::string FakeSynthesizer::LoadedLibrary() {
    std::lock_guard<std::mutex> lock(mutex_);
    return library_;
}

std::string FakeSynthesizer::OpenedPort() {
    std::lock_guard<std::mutex> lock(mutex_);
    return port_;
}

int FakeSynthesizer::Opens() {
    std::lock_guard<std::mutex> lock(mutex_);
    return opens_;
}

bool FakeSynthesizer::Closed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
}

}  // namespace fake
