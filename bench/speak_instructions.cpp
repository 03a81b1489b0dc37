// Runs Speak (with no port) or the table-copy floor a number of times on
// one of the measured texts, for bench/speak-callgrind to count the
// instructions of RunSpeak or RunFloor alone:
//   speak_instructions speak|floor CASE BYTES REPEATS
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/talvern_tts.h"
#include "speak_cases.h"

namespace {

[[gnu::noinline]] void RunSpeak(TalvernTTS& driver, const std::string& text, long repeats) {
    for (long i = 0; i < repeats; ++i) driver.Speak(text.c_str());
}

[[gnu::noinline]] void RunFloor(const OemTable& table, const std::string& text, long repeats, char* copy) {
    for (long i = 0; i < repeats; ++i) speak_cases::CopyThroughTable(table, text.data(), text.size(), copy);
}

const speak_cases::Case* FindCase(const char* name) {
    for (const speak_cases::Case& textCase : speak_cases::kCases) {
        if (std::strcmp(textCase.name, name) == 0) return &textCase;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const speak_cases::Case* textCase = argc == 5 ? FindCase(argv[2]) : nullptr;
    const bool speak = argc == 5 && std::strcmp(argv[1], "speak") == 0;
    const bool floor = argc == 5 && std::strcmp(argv[1], "floor") == 0;
    const long bytes = argc == 5 ? std::atol(argv[3]) : 0;
    const long repeats = argc == 5 ? std::atol(argv[4]) : 0;
    if (textCase == nullptr || (!speak && !floor) || bytes <= 0 || repeats <= 0) {
        std::fprintf(stderr, "usage: speak_instructions speak|floor CASE BYTES REPEATS\n");
        return 2;
    }
    TalvernTTS driver;  // no port: Speak does all its work but the write
    if (textCase->everyByteChanged) speak_cases::ChangeEveryByte(driver.oemTable);
    const std::string text = speak_cases::Text(static_cast<size_t>(bytes), textCase->marked);
    std::vector<char> copy(text.size());
    // Once outside the count: Speak sizes its buffer at its first text.
    driver.Speak(text.c_str());
    if (speak) {
        RunSpeak(driver, text, repeats);
    } else {
        RunFloor(driver.oemTable, text, repeats, copy.data());
    }
    return 0;
}
