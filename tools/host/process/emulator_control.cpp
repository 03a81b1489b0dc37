#include "process/emulator_control.h"

namespace host {

bool EmulatorControl::ReadLine(std::string& line, int timeoutMs) {
    // Only new bytes are searched: an answer may be megabytes long.
    size_t end, searched = 0;
    while ((end = unread_.find('\n', searched)) == std::string::npos) {
        searched = unread_.size();
        if (!Receive(unread_, timeoutMs)) return false;
    }
    line = unread_.substr(0, end);
    unread_.erase(0, end + 1);
    return true;
}

EmulatorControl::Reply EmulatorControl::Command(const std::string& line, int timeoutMs) {
    std::string answer;
    if (!connected() || !SendAll(line + "\n") || !ReadLine(answer, timeoutMs)) {
        // A late answer would be taken for the next command's.
        CloseSocket();
        return {};
    }
    if (answer == "ok") return {true, {}};
    if (answer.rfind("ok ", 0) == 0) return {true, answer.substr(3)};
    return {false, answer};
}

}  // namespace host
