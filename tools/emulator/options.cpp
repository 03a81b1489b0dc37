#include "options.h"

#include <CLI/CLI.hpp>

namespace emulator {

namespace {

constexpr const char* kDefaultLanguages = "U S English,UK English,German";

CLI::Validator ReplyValidator() {
    return CLI::Validator(
        [](std::string& text) {
            return ReplyScript::Parse(text) ? std::string() : "expected auto, none or bytes in hexadecimal";
        },
        "");
}

}  // namespace

std::optional<AudioChoice> AudioChoice::Parse(const std::string& text) {
    if (text == "none") return AudioChoice{};
    if (text == "auto") return AudioChoice{Mode::Auto, {}};
    if (text.rfind("wav:", 0) == 0 && text.size() > 4) return AudioChoice{Mode::Wav, text.substr(4)};
    return std::nullopt;
}

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
    Options options;
    std::string languages = kDefaultLanguages;
    std::string indexReply = "auto";
    std::string languageReply = "auto";
    uint16_t controlPort = 0;
    std::string audio = "none";

    CLI::App app("Plays the synthesizer on a pseudo-terminal. Prints the terminal's path, then the control\n"
                 "address (with --control), then the transcript; runs until SIGINT or SIGTERM.",
                 "talvern-emulator");
    app.set_version_flag("--version", "talvern-emulator " TALVERN_VERSION);
    app.add_option("--link", options.link, "make (replace) a symbolic link PATH to the terminal")
        ->type_name("PATH");
    app.add_option("--transcript", options.transcript, "write the transcript to FILE instead of standard output")
        ->type_name("FILE");
    app.add_flag("--json", options.json, "one JSON object per transcript line");
    CLI::Option* control =
        app.add_option("--control", controlPort, "serve the test control channel on 127.0.0.1:PORT (0: any)")
            ->type_name("PORT");
    app.add_option("--languages", languages, "the languages announced, by name, separated by commas")
        ->type_name("NAMES")
        ->capture_default_str();
    app.add_option("--audio", audio,
                   "speak through espeak-ng: auto plays on the sound output (silence, with a notice, where\n"
                   "there is none), wav:FILE writes a 16-bit mono WAV; none speaks silently by the clock")
        ->type_name("auto|none|wav:FILE")
        ->check(CLI::Validator(
            [](std::string& text) { return AudioChoice::Parse(text) ? std::string() : "expected auto, none or wav:FILE"; },
            ""))
        ->capture_default_str();
    CLI::Option* rate = app.add_option("--rate", options.device.rate,
                                       "speaking time scale without audio: 1 real time, 0 instant")
        ->type_name("X")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--reply-delay", options.device.replyDelayMs, "delay of every reply, in milliseconds")
        ->type_name("MS")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--baud-delay", options.device.baudDelay, "send replies at the byte time of BAUD (0: at once)")
        ->type_name("BAUD")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--line-baud", options.lineBaud,
                   "take the driver's bytes at the byte time of BAUD, as a real line does (a purge drops what\n"
                   "is still on its way), and send replies at that pace too unless --baud-delay says otherwise")
        ->type_name("BAUD")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--baud", options.answerBaud,
                   "understand the driver only while it has set the line to BAUD; at any other speed hear\n"
                   "garbage, as a real device does (0: any speed)")
        ->type_name("BAUD")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--index-reply", indexReply, "answer to the index query")
        ->type_name("auto|none|HEX")
        ->check(ReplyValidator());
    app.add_option("--language-reply", languageReply, "answer to the language query")
        ->type_name("auto|none|HEX")
        ->check(ReplyValidator());

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& failure) {
        exitCode = app.exit(failure);
        return std::nullopt;
    }
    std::string error;
    std::optional<std::vector<Language>> announced = ParseLanguageList(languages, ',', error);
    if (!announced) {
        exitCode = app.exit(CLI::ValidationError("--languages", error));
        return std::nullopt;
    }
    options.audio = *AudioChoice::Parse(audio);
    if (options.audio.mode != AudioChoice::Mode::None && rate->count() > 0 && options.device.rate != 1) {
        exitCode = app.exit(CLI::ValidationError("--rate", "with --audio " + audio +
                                                               " the time is the audio's: leave out --rate"));
        return std::nullopt;
    }
    options.device.languages = *announced;
    options.device.indexReply = *ReplyScript::Parse(indexReply);
    options.device.languageReply = *ReplyScript::Parse(languageReply);
    if (control->count() > 0) options.controlPort = controlPort;
    if (options.lineBaud > 0) {
        if (options.device.baudDelay == 0) options.device.baudDelay = options.lineBaud;
        options.device.reportHeardText = true;
    }
    return options;
}

}  // namespace emulator
