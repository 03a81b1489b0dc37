#include "fake_synthesizer.h"

#include <chrono>
#include <cstdlib>
#include <new>

namespace speechd::testing {

FakeSynthesizer::FakeSynthesizer() {
    profile.voices = {{"John", 5, 8, 9}, {"Henry", 5, 6, 9}, {"Sidney", 5, 9, 9},
                      {"Susan", 5, 11, 9}, {"Carol", 5, 10, 9}, {"Laura", 5, 12, 9}};
    profile.languages = {"U S English", "UK English", "German"};
    profile.speed = {1, 9};
    profile.pitch = {0, 15};
    profile.volume = {0, 15};
    profile.upperCasePitchIncrement = 4;
}

host::Result<void> FakeSynthesizer::Load(const std::string& libraryPath) {
    std::lock_guard<std::mutex> lock(mutex_);
    library_ = libraryPath;
    if (loadThrows) throw std::bad_alloc();
    if (loadError.empty()) return {};
    return host::Problem{loadError};
}

int32_t FakeSynthesizer::Open(const std::string& portDescription) {
    std::lock_guard<std::mutex> lock(mutex_);
    port_ = portDescription;
    return openResult;
}

void FakeSynthesizer::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
}

void FakeSynthesizer::Speak(const std::string& text) {
    std::unique_lock<std::mutex> lock(mutex_);
    stuck_ = blocked_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return !blocked_; });
    stuck_ = false;
    if (failing_) throw std::bad_alloc();
    sent_.push_back(text);
    // As the driver does: every mark counts, the last one's number is kept.
    for (size_t at = text.find("<i"); at != std::string::npos; at = text.find("<i", at + 1)) {
        lastIndex_ = std::atoi(text.c_str() + at + 2);
        ++pending_;
        ++marksSent_;
    }
    changed_.notify_all();
}

void FakeSynthesizer::StopSpeech() {
    std::lock_guard<std::mutex> lock(mutex_);
    sent_.push_back("<stop>");
    lastIndex_ = 0;
    pending_ = 0;
    changed_.notify_all();
}

std::optional<int32_t> FakeSynthesizer::QueryReachedIndex() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!answering_ || lastIndex_ == 0) return std::nullopt;
    return lastIndex_ - pending_;
}

void FakeSynthesizer::SpeakMarks(int count) {
    std::lock_guard<std::mutex> lock(mutex_);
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
    changed_.notify_all();
}

bool FakeSynthesizer::WaitUntilStuck() {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return stuck_; });
}

bool FakeSynthesizer::WaitForMarksSent(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return marksSent_ >= count; });
}

std::vector<std::string> FakeSynthesizer::Sent() {
    std::lock_guard<std::mutex> lock(mutex_);
    return sent_;
}

std::string FakeSynthesizer::LoadedLibrary() {
    std::lock_guard<std::mutex> lock(mutex_);
    return library_;
}

std::string FakeSynthesizer::OpenedPort() {
    std::lock_guard<std::mutex> lock(mutex_);
    return port_;
}

bool FakeSynthesizer::Closed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
}

}  // namespace speechd::testing
