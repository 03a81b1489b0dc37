// Feeds arbitrary bytes to the Emacspeak server's reading of its input: cut
// into reads at sizes the first byte chooses, split into lines, each line
// read as a command and its text turned into what the device says in every
// punctuation mode. Lines must come out as the bytes hold them (or as too
// long), and everything read must be UTF-8 without a brace in a word.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "command_parser.h"
#include "fuzz_check.h"
#include "line_splitter.h"
#include "spoken_text.h"
#include "text/text_encoding.h"

namespace {

using fuzz::Check;

// Small, so that inputs reach the path of a line let go.
constexpr size_t kLongestLine = 4096;

void Read(const emacspeak::Line& line) {
    if (line.tooLong) return;
    const emacspeak::ParsedLine parsed = emacspeak::ParseCommandLine(line.text);
    if (!parsed.command) return;
    const emacspeak::Command& command = *parsed.command;
    Check(!command.word.empty() && command.word.find_first_of(" \t{}") == std::string::npos,
          "a command word without spaces or braces");
    Check(host::IsUtf8(command.word), "a command word in UTF-8");
    const host::CharacterNames& names = host::CharacterNamesFor("en");
    for (const std::string& argument : command.arguments) {
        Check(host::IsUtf8(argument), "an argument in UTF-8");
        for (emacspeak::Punctuation mode :
             {emacspeak::Punctuation::None, emacspeak::Punctuation::Some, emacspeak::Punctuation::All}) {
            std::vector<host::speech::Item> items;
            emacspeak::AppendSpokenText(argument, {mode, true, true}, names, items);
            for (const host::speech::Item& item : items) Check(host::IsUtf8(item.text), "spoken text in UTF-8");
        }
        for (const host::speech::Item& item : emacspeak::LetterItems(argument, true, names)) {
            Check(host::IsUtf8(item.text), "a letter in UTF-8");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t step = 1 + data[0] % 64;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<std::string_view> plain = fuzz::SplitLines(input);

    size_t next = 0;
    const auto sink = [&](const emacspeak::Line& line) {
        Check(next < plain.size(), "no more lines than the bytes hold");
        Check(line.length == plain[next].size(), "a line as long as the bytes hold it");
        Check(line.tooLong == (line.length > kLongestLine), "too long exactly past the limit");
        Check(line.tooLong ? line.text.empty() : line.text == plain[next], "a line as the bytes hold it");
        ++next;
        Read(line);
    };
    emacspeak::LineSplitter splitter(kLongestLine);
    for (size_t at = 0; at < input.size(); at += step) splitter.Feed(input.substr(at, step), sink);
    splitter.Finish(sink);
    Check(next == plain.size(), "every line read");
    return 0;
}
