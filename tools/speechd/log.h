// The module's log: standard error, which speech-dispatcher keeps for its
// modules. The server sets the level with LOGLEVEL (0 silent to 5 everything).
#pragma once

#include <atomic>
#include <cstdio>
#include <string>

namespace speechd {

class Log {
public:
    enum Level : int { kError = 1, kInfo = 3 };

    explicit Log(std::FILE* sink = stderr) : sink_(sink) {}

    void SetLevel(int level) { level_ = level; }
    bool Enabled(Level level) const { return level_ >= level; }

    void Error(const std::string& message) { Write(kError, message); }
    void Info(const std::string& message) { Write(kInfo, message); }

private:
    void Write(Level level, const std::string& message) {
        if (Enabled(level)) std::fprintf(sink_, "talvern: %s\n", message.c_str());
    }

    std::FILE* sink_;
    std::atomic<int> level_{kInfo};
};

}  // namespace speechd
