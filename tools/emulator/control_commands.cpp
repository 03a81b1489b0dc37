#include "control_commands.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "emulator.h"
#include "hex_codec.h"
#include "language_codes.h"
#include "replies.h"

namespace emulator {

namespace {

std::optional<double> ParseNonNegative(std::string_view text) {
    std::string copy(text);
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    if (copy.empty() || *end != '\0' || !std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

std::string Ok(const std::string& value = {}) { return value.empty() ? "ok" : "ok " + value; }
std::string Failed(const std::string& message) { return "error " + message; }

// Commands that only look are not logged: tests poll them.
std::string Query(std::string_view name, Emulator& emulator, bool& known) {
    Synthesizer& synthesizer = emulator.synthesizer();
    known = true;
    if (name == "received") return "ok " + hex_codec::Encode(synthesizer.Received());
    // What a host that only waits asks, at the same cost however much came.
    if (name == "received-count") return Ok(std::to_string(synthesizer.Received().size()));
    if (name == "spoken") return "ok " + hex_codec::Encode(synthesizer.Spoken());
    if (name == "pending") return Ok(std::to_string(synthesizer.Pending()));
    if (name == "idle") return Ok(synthesizer.Idle() ? "1" : "0");
    if (name == "line") {
        std::optional<std::string> line = emulator.LineSettings();
        return line ? Ok(*line) : Failed("the line is hung up");
    }
    known = false;
    return {};
}

std::string Change(std::string_view name, std::string_view argument, Emulator& emulator) {
    Synthesizer& synthesizer = emulator.synthesizer();
    std::string error;
    if (name == "reset") return emulator.ResetDevice(error) ? Ok() : Failed(error);
    if (name == "hangup") {
        emulator.Hangup();
        return Ok();
    }
    if (name == "revive") return emulator.Revive(error) ? Ok(emulator.portPath()) : Failed(error);
    if (name == "inject") {
        std::optional<std::string> bytes = hex_codec::Decode(argument);
        if (!bytes) return Failed("expected bytes in hexadecimal");
        return emulator.Inject(*bytes) ? Ok() : Failed("the line is hung up");
    }
    if (name == "index-reply" || name == "language-reply") {
        std::optional<ReplyScript> reply = ReplyScript::Parse(argument);
        if (!reply) return Failed("expected auto, none or bytes in hexadecimal");
        (name == "index-reply" ? synthesizer.settings().indexReply : synthesizer.settings().languageReply) = *reply;
        return Ok();
    }
    if (name == "languages") {
        std::optional<std::vector<Language>> languages = ParseLanguageList(argument, '|', error);
        if (!languages) return Failed(error);
        synthesizer.settings().languages = *languages;
        return Ok();
    }
    if (name == "reply-delay" || name == "rate") {
        std::optional<double> value = ParseNonNegative(argument);
        if (!value) return Failed("expected a number of 0 or more");
        if (name != "rate") synthesizer.settings().replyDelayMs = *value;
        else if (!synthesizer.SetRate(*value, emulator.Now())) return Failed("with audio the time is the audio's");
        return Ok();
    }
    return Failed("unknown command \"" + std::string(name) + "\"");
}

}  // namespace

std::string RunControlCommand(std::string_view line, Emulator& emulator) {
    emulator.CatchUp();
    size_t space = line.find(' ');
    std::string_view name = line.substr(0, space);
    std::string_view argument = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    bool known = false;
    std::string answer = Query(name, emulator, known);
    if (known) return answer;
    emulator.transcript().Log(emulator.Now(), "control", {{"text", line}});
    return Change(name, argument, emulator);
}

}  // namespace emulator
