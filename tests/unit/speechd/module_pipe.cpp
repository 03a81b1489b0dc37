#include "module_pipe.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>

namespace speechd::testing {

namespace {

bool EndsReply(const std::string& line) { return line.size() >= 4 && line[3] == ' '; }
bool IsEvent(const std::string& line) { return !line.empty() && line[0] == '7'; }

}  // namespace

SpeakerTiming ModulePipe::Fast() {
    SpeakerTiming timing;
    timing.silenceLimit = std::chrono::milliseconds(300);
    return timing;
}

ModulePipe::ModulePipe(FakeSynthesizer& synthesizer, SpeakerTiming timing) : synthesizer_(synthesizer) {
    EXPECT_EQ(pipe(toModule_), 0);
    EXPECT_EQ(pipe(fromModule_), 0);
    logSink_ = open_memstream(&logText_, &logSize_);
    log_.emplace(logSink_);
    output_.emplace(fromModule_[1]);
    ModuleConfig config;
    config.port = "/dev/ttyTEST:9600,n,8,1";
    config.library = "/test/libtalvern.so";
    session_.emplace(toModule_[0], *output_, synthesizer_, config, *log_, timing);
    loop_ = std::thread([this] { session_->Run(); });
}

ModulePipe::~ModulePipe() {
    Finish();
    session_.reset();
    for (int fd : {toModule_[0], fromModule_[0], fromModule_[1]}) close(fd);
    std::fclose(logSink_);
    std::free(logText_);
}

void ModulePipe::Write(const std::string& text) {
    ASSERT_EQ(write(toModule_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

std::optional<std::string> ModulePipe::ReadLine(int timeoutMs) {
    while (unread_.find('\n') == std::string::npos) {
        pollfd entry{fromModule_[0], POLLIN, 0};
        if (poll(&entry, 1, timeoutMs) <= 0) return std::nullopt;
        char chunk[4096];
        const ssize_t got = read(fromModule_[0], chunk, sizeof chunk);
        if (got <= 0) return std::nullopt;
        unread_.append(chunk, static_cast<size_t>(got));
    }
    const size_t end = unread_.find('\n');
    std::string line = unread_.substr(0, end);
    unread_.erase(0, end + 1);
    return line;
}

std::vector<std::string> ModulePipe::Reply() {
    std::vector<std::string> lines;
    while (std::optional<std::string> line = ReadLine()) {
        EXPECT_FALSE(IsEvent(*line)) << "event \"" << *line << "\" where a reply was due";
        lines.push_back(*line);
        if (EndsReply(*line)) return lines;
    }
    ADD_FAILURE() << "no reply";
    return lines;
}

std::vector<std::string> ModulePipe::Exchange(const std::string& command, const std::optional<std::string>& data) {
    Write(command + "\n");
    std::vector<std::string> lines = Reply();
    if (!data) return lines;
    Write(*data + "\n.\n");
    std::vector<std::string> final = Reply();
    lines.insert(lines.end(), final.begin(), final.end());
    return lines;
}

std::vector<std::string> ModulePipe::EventsUntil(const std::string& last, int timeoutMs) {
    std::vector<std::string> lines;
    while (std::optional<std::string> line = ReadLine(timeoutMs)) {
        lines.push_back(*line);
        if (*line == last) break;
    }
    return lines;
}

void ModulePipe::Finish() {
    if (toModule_[1] >= 0) {
        close(toModule_[1]);
        toModule_[1] = -1;
    }
    if (loop_.joinable()) loop_.join();
}

std::string ModulePipe::Logged() {
    std::fflush(logSink_);
    return std::string(logText_, logSize_);
}

}  // namespace speechd::testing
