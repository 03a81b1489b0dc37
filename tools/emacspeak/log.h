// The server's log: standard error, which Emacspeak keeps in its speaker
// buffer; one line a message.
#pragma once

#include <cstdio>
#include <string>

namespace emacspeak {

class Log {
public:
    explicit Log(std::FILE* sink = stderr) : sink_(sink) {}
    void Write(const std::string& message) {
        std::fprintf(sink_, "talvern-emacspeak: %s\n", message.c_str());
        std::fflush(sink_);
    }

private:
    std::FILE* sink_;
};

}  // namespace emacspeak
