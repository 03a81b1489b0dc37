#include "stream_parser.h"

#include <cstring>

namespace emulator {

namespace {

constexpr std::string_view kResetString = " @D0 @Q0 \r";
constexpr char kLevels[] = "0123456789ABCDEFGH";
constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kCancel = 0x18;

bool IsDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }
bool IsLevel(unsigned char byte) { return byte != 0 && std::strchr(kLevels, byte) != nullptr; }
bool IsText(unsigned char byte) { return (byte >= 0x20 && byte != 0x7F) || (byte >= '\t' && byte <= '\f'); }
// A byte that can still belong to a command the device did not understand.
bool ExtendsCommand(unsigned char byte) { return byte > 0x20 && byte != 0x7F; }

}  // namespace

std::vector<DeviceEvent> StreamParser::Feed(std::string_view bytes) {
    std::vector<DeviceEvent> events;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (state_ == State::Ground && bytes.substr(i, kResetString.size()) == kResetString) {
            Finish({EventKind::Reset}, events);
            i += kResetString.size() - 1;
            continue;
        }
        Step(static_cast<unsigned char>(bytes[i]), events);
    }
    return events;
}

void StreamParser::Reset() {
    state_ = State::Ground;
    command_.clear();
    queryZeroDue_ = false;
}

void StreamParser::Step(unsigned char byte, std::vector<DeviceEvent>& events) {
    char letter = command_.size() > 1 ? command_[1] : 0;
    switch (state_) {
        case State::Ground: return StepGround(byte, events);
        case State::At:
            if (byte == 'I') {
                state_ = State::AtIndex;
            } else if (byte == 'L') {
                state_ = State::AtLanguageQuery;
            } else if (byte == '=') {
                state_ = State::AtLanguageSwitch;
                number_ = 0;
            } else if (byte != 0 && std::strchr("WFAVDQ", byte) != nullptr) {
                state_ = State::AtValue;
            } else {
                return Reject(byte, events);
            }
            command_ += static_cast<char>(byte);
            return;
        case State::AtValue:
            if (letter == 'W' && byte >= '1' && byte <= '9') return Finish({EventKind::Speed, byte - '0'}, events);
            if (letter == 'F' && IsLevel(byte)) return Finish({EventKind::Pitch, 0, static_cast<char>(byte)}, events);
            if (letter == 'A' && IsLevel(byte)) return Finish({EventKind::Volume, 0, static_cast<char>(byte)}, events);
            if (letter == 'V' && IsDigit(byte)) return Finish({EventKind::Voice, byte - '0'}, events);
            if ((letter == 'D' || letter == 'Q') && IsDigit(byte)) {
                return Finish({EventKind::VoiceOption, byte - '0', letter}, events);
            }
            return Reject(byte, events);
        case State::AtIndex:
            if (byte == '+') return Finish({EventKind::IndexMark}, events);
            if (byte != '?') return Reject(byte, events);
            command_ += '?';
            state_ = State::AtIndexQuery;
            return;
        case State::AtIndexQuery:
        case State::AtLanguageQuery:
            if (byte != '\r') return Reject(byte, events);
            Finish({state_ == State::AtIndexQuery ? EventKind::IndexQuery : EventKind::LanguageQuery}, events);
            queryZeroDue_ = true;
            return;
        case State::AtLanguageSwitch:
            if (byte == '\r' && command_.size() > 2) return Finish({EventKind::LanguageSwitch, number_}, events);
            if (!IsDigit(byte) || command_.size() > 4) return Reject(byte, events);
            command_ += static_cast<char>(byte);
            number_ = number_ * 10 + (byte - '0');
            return;
        case State::Escape:
            if (byte != '=') return Reject(byte, events);
            command_ += '=';
            state_ = State::EscapeEquals;
            return;
        case State::EscapeEquals:
            if (byte == 'Q') return Finish({EventKind::UpperQ}, events);
            if (byte == 'q') return Finish({EventKind::LowerQ}, events);
            return Reject(byte, events);
    }
}

void StreamParser::StepGround(unsigned char byte, std::vector<DeviceEvent>& events) {
    bool zeroDue = queryZeroDue_;
    queryZeroDue_ = false;
    if (byte == 0 && zeroDue) return;
    if (byte == '@' || byte == kEscape) {
        command_.assign(1, static_cast<char>(byte));
        state_ = byte == '@' ? State::At : State::Escape;
    } else if (byte == '\r') {
        events.push_back({EventKind::Flush});
    } else if (byte == kCancel) {
        events.push_back({EventKind::Stop});
    } else if (IsText(byte)) {
        if (events.empty() || events.back().kind != EventKind::Text) events.push_back({EventKind::Text});
        events.back().bytes += static_cast<char>(byte);
    } else {
        events.push_back({EventKind::Unknown, 0, 0, std::string(1, static_cast<char>(byte))});
    }
}

void StreamParser::Finish(DeviceEvent event, std::vector<DeviceEvent>& events) {
    events.push_back(std::move(event));
    state_ = State::Ground;
    command_.clear();
}

// The command is not one the device knows. A printable byte still belongs to
// it ("@Z", "@W0"); white space or a control character ends it and is read
// on its own.
void StreamParser::Reject(unsigned char byte, std::vector<DeviceEvent>& events) {
    bool takesByte = ExtendsCommand(byte);
    if (takesByte) command_ += static_cast<char>(byte);
    Finish({EventKind::Unknown, 0, 0, command_}, events);
    if (!takesByte) StepGround(byte, events);
}

}  // namespace emulator
