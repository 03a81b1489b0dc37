#include "settings_check.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <unordered_map>
#include <unordered_set>

#include "ascii_case.h"
#include "exit_codes.h"
#include "platform/posix/profile_number.h"
#include "settings/settings_keys.h"
#include "synth/built_in_voices.h"
#include "synth/device_strings.h"
#include "translation/profile_file.h"

namespace cli {

namespace {

constexpr size_t kTextLimit = 127;          // the driver keeps this much of a text value
constexpr int32_t kCharacterBufferSize = 80;  // what the driver reads a character entry into

// The driver's own list of keys (settings/settings_keys.h).
enum class Kind { Number32, Number16, Text, Flag };
enum class Range { None, Speed, Pitch, Volume };

struct KnownKey {
    const char* section;
    const char* name;
    Kind kind;
    Range range;
};

constexpr KnownKey kKnownKeys[] = {
#define TALVERN_KNOWN_KEY(section, key, width, level, field, openDefault) {#section, #key, Kind::width, Range::level},
    TALVERN_SETTINGS_KEYS(TALVERN_KNOWN_KEY)
#undef TALVERN_KNOWN_KEY
};

constexpr const char* kCharacterSectionPrefix = "AnsiToOem ";

bool IsProfileSection(std::string_view name) {
    return std::any_of(std::begin(kKnownKeys), std::end(kKnownKeys),
                       [&](const KnownKey& key) { return host::EqualsIgnoringCase(name, key.section); });
}

// Line numbers as an editor shows them: a line ends at CR LF, LF or CR.
class LineIndex {
public:
    explicit LineIndex(const std::string& text) {
        starts_.push_back(0);
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (text[i] == '\r' || text[i] == '\n') starts_.push_back(i + 1);
        }
    }
    size_t LineOf(size_t offset) const {
        return static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), offset) - starts_.begin());
    }

private:
    std::vector<size_t> starts_;
};

// One reading of the file with the driver's section reader, and where its
// sections and entries lie.
class Reading {
public:
    Reading(const std::string& path, const std::string& text) : lines_(text) { loaded_ = file_.Load(path.c_str()); }

    int32_t SectionCount() const { return loaded_ ? file_.sectionCount : 0; }
    ProfileSection& Section(int32_t index) const { return *file_.GetSection(index); }
    size_t HeaderLine(const ProfileSection& section) const { return LineOf(section.name); }
    // The line of the entry NextEntry has just returned: back from the
    // cursor over the line ends, then to the start of the reader's line.
    size_t EntryLine(const ProfileSection& section) const {
        const char* end = section.cursor;
        while (end > section.bodyStart && (end[-1] == '\r' || end[-1] == '\n')) --end;
        const char* start = end;
        while (start > section.bodyStart && start[-1] != '\r') --start;
        while (start < end && (*start == '\n' || *start == ' ' || *start == '\t')) ++start;
        return LineOf(start);
    }

private:
    size_t LineOf(const char* position) const { return lines_.LineOf(static_cast<size_t>(position - file_.Buffer())); }

    ProfileFile file_;
    bool loaded_ = false;
    LineIndex lines_;
};

// Only a file is read: a folder opens as a stream that throws at its first
// read, and a device or a pipe may never end.
std::string ReadBytes(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::status(path, error).type();
    if (!error && type != std::filesystem::file_type::regular) {
        throw Failure{ExitCode::File, path + " is not a settings file: it is not a regular file"};
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) throw Failure{ExitCode::File, "cannot read " + path};
    try {
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        throw Failure{ExitCode::File, "cannot read " + path + ": a read failed"};
    }
}

// The lines that end in a line feed alone, as editor line numbers.
std::vector<size_t> LinesEndingInLineFeed(const std::string& text) {
    std::vector<size_t> found;
    size_t line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) found.push_back(line);
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++line;
    }
    return found;
}

// "3, 5-9, 12"
std::string LineList(const std::vector<size_t>& lines) {
    std::string list;
    for (size_t i = 0; i < lines.size(); ++i) {
        size_t last = i;
        while (last + 1 < lines.size() && lines[last + 1] == lines[last] + 1) ++last;
        list += (list.empty() ? "" : ", ") + std::to_string(lines[i]);
        if (last > i) list += "-" + std::to_string(lines[last]);
        i = last;
    }
    return list;
}

// The text with every lone line feed made CR LF: what the profile functions
// see, since they end lines at either.
std::string WithCarriageReturns(const std::string& text) {
    std::string fixed;
    fixed.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) fixed.push_back('\r');
        fixed.push_back(text[i]);
    }
    return fixed;
}

// A file of its own for the copy, removed again with this object.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& content) {
        std::random_device random;
        std::error_code error;
        path_ = (std::filesystem::temp_directory_path(error) /
                 ("talvern-check-" + std::to_string(random()) + std::to_string(random()) + ".TVS"))
                    .string();
        std::ofstream(path_, std::ios::binary) << content;
    }
    ~TemporaryFile() {
        std::error_code error;
        std::filesystem::remove(path_, error);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// What a command built from the value carries: held within the range with
// unsigned comparisons, the lower bound first, as the command builders do.
uint32_t HeldWithin(uint32_t value, int32_t least, int32_t most) {
    if (value < static_cast<uint32_t>(least)) return static_cast<uint32_t>(least);
    if (value > static_cast<uint32_t>(most)) return static_cast<uint32_t>(most);
    return value;
}

// One of the driver's own commands that go out through the character table
// (every text it sends through Speak), and what it does.
struct DriverCommand {
    std::string bytes;
    std::string name;
};

std::string Formatted(const char* format, uint32_t value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string LevelCommands(const char* format, int32_t least, int32_t most) {
    constexpr int32_t kLevels = sizeof device::kLevelDigits - 1;
    std::string commands;
    for (int32_t level = std::max(least, 0); level <= most && level < kLevels; ++level) {
        commands += Formatted(format, static_cast<unsigned char>(device::kLevelDigits[level]));
    }
    return commands;
}

std::vector<DriverCommand> DriverCommands(const CommandRanges& ranges) {
    std::string speed, voices, languages;
    for (int32_t value = ranges.minSpeed; value <= ranges.maxSpeed; ++value) {
        speed += Formatted(device::kSpeedFormat, static_cast<uint32_t>(value));
    }
    for (const BuiltInVoice* row = builtInVoices; row->name[0] != '\0'; ++row) voices += row->command;
    // The list holds at most nine languages; the command ends in spaces.
    for (uint32_t position = 1; position <= 9; ++position) languages += Formatted(device::kLanguageFormat, position) + " ";
    return {
        {device::kStop, "StopSpeech's stop character (CAN, \\24)"},
        {device::kIndexCommand, "the index command \" @I+ \" that Speak puts in place of each mark"},
        {speed, "the speed commands"},
        {LevelCommands(device::kPitchFormat, ranges.minPitch, ranges.maxPitch), "the pitch commands"},
        {LevelCommands(device::kVolumeFormat, ranges.minVolume, ranges.maxVolume), "the volume commands"},
        {voices, "the voice commands"},
        {languages, "the language commands"},
        {device::kFlush, "the flush command (\\13)"},
    };
}

// A byte as an entry writes it: the character itself, or "\<decimal>".
std::string EntryByte(unsigned char byte) {
    if (byte > ' ' && byte < 127) return std::string(1, static_cast<char>(byte));
    return "\\" + std::to_string(byte);
}

class Checker {
public:
    Checker(const CommandRanges& ranges, std::vector<Finding>& findings)
        : ranges_(ranges), commands_(DriverCommands(ranges)), findings_(findings) {}

    // Sections and the keys of DefaultValues and General, as the profile
    // functions read them.
    void CheckSections(const Reading& reading) {
        std::unordered_map<std::string, size_t> seen;  // folded name: header line
        for (int32_t index = 0; index < reading.SectionCount(); ++index) {
            ProfileSection& section = reading.Section(index);
            const std::string name = section.name;
            const size_t line = reading.HeaderLine(section);
            const auto [earlier, first] = seen.emplace(host::LowercaseAscii(name), line);
            if (!first) {
                Add(line, "[" + name + "] repeats the section of line " + std::to_string(earlier->second) +
                              ": only the first counts, this one is never read");
                continue;
            }
            if (IsProfileSection(name)) {
                CheckKeys(reading, section);
            } else if (!host::StartsWithIgnoringCase(name, kCharacterSectionPrefix) || name[10] == ' ') {
                Add(line, "unknown section [" + name + "]: the driver reads [DefaultValues], [General] and "
                          "[AnsiToOem LANGUAGE], with one space before the language's name");
            }
        }
    }

    // The character sections, as the driver's own reader reads them.
    void CheckCharacterSections(const Reading& reading) {
        std::unordered_set<std::string> seen;  // folded names
        for (int32_t index = 0; index < reading.SectionCount(); ++index) {
            ProfileSection& section = reading.Section(index);
            const std::string name = section.name;
            if (!host::StartsWithIgnoringCase(name, kCharacterSectionPrefix)) continue;
            if (!seen.insert(host::LowercaseAscii(name)).second) continue;
            char key[kCharacterBufferSize];
            char value[kCharacterBufferSize];
            section.Rewind();
            while (section.NextEntry(key, sizeof key, value, sizeof value,
                                     ProfileSection::DecodeKey | ProfileSection::DecodeValue)) {
                if (key[0] == '\0') {
                    Add(reading.EntryLine(section),
                        "this entry of [" + name + "] changes nothing: its input stands for byte 0 (\\0, a multiple " +
                            "of 256, or a backslash without digits), which is never sent");
                } else if (key[0] != value[0]) {
                    CheckCommandByte(reading.EntryLine(section), name, static_cast<unsigned char>(key[0]),
                                     static_cast<unsigned char>(value[0]));
                }
            }
        }
    }

private:
    // Names and values come from the file and may hold control characters,
    // a line feed even, where the driver's reader does not end a line; each
    // finding must still print as one line.
    void Add(size_t line, const std::string& message) {
        std::string shown;
        shown.reserve(message.size());
        for (const char c : message) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 0x20 && byte != 0x7F) {
                shown += c;
            } else {
                constexpr char kDigits[] = "0123456789ABCDEF";
                shown += {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
            }
        }
        findings_.push_back({line, std::move(shown)});
    }

    // The driver's own commands go through the same table as the text: an
    // entry that maps one of their bytes to another breaks them.
    void CheckCommandByte(size_t line, const std::string& section, unsigned char input, unsigned char output) {
        std::string broken;
        for (const DriverCommand& command : commands_) {
            if (command.bytes.find(static_cast<char>(input)) == std::string::npos) continue;
            broken += (broken.empty() ? "" : ", ") + command.name;
        }
        if (broken.empty()) return;
        Add(line, "this entry of [" + section + "] maps " + EntryByte(input) + " to " + EntryByte(output) +
                      ", which the driver's own commands use too: it breaks " + broken);
    }

    void CheckKeys(const Reading& reading, ProfileSection& section) {
        const std::string sectionName = section.name;
        std::vector<char> key(4096);
        std::vector<char> value(section.bodyEnd - section.bodyStart + 1);
        std::vector<std::pair<std::string, size_t>> seen;
        section.Rewind();
        while (section.NextEntry(key.data(), static_cast<int32_t>(key.size()), value.data(),
                                 static_cast<int32_t>(value.size()), 0)) {
            const std::string name = key.data();
            const size_t line = reading.EntryLine(section);
            const KnownKey* known = nullptr;
            for (const KnownKey& candidate : kKnownKeys) {
                if (host::EqualsIgnoringCase(candidate.section, sectionName) && host::EqualsIgnoringCase(candidate.name, name)) known = &candidate;
            }
            if (known == nullptr) {
                Add(line, "unknown key " + name + " in [" + sectionName + "]: the driver never reads it");
                continue;
            }
            const auto earlier = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return host::EqualsIgnoringCase(s.first, name); });
            if (earlier != seen.end()) {
                Add(line, name + " is given again (first on line " + std::to_string(earlier->second) +
                              "): only the first counts");
                continue;
            }
            seen.emplace_back(name, line);
            CheckValue(line, *known, Unquoted(value.data()));
        }
    }

    void CheckValue(size_t line, const KnownKey& key, std::string_view value) {
        const std::string shown = std::string(key.name) + "=" + std::string(value);
        if (key.kind == Kind::Text) {
            if (value.size() > kTextLimit) {
                Add(line, std::string(key.name) + " is " + std::to_string(value.size()) +
                              " characters long: the driver keeps only the first " + std::to_string(kTextLimit));
            }
            return;
        }
        if (value.empty()) {
            Add(line, std::string(key.name) + " has no value: the driver keeps its default");
            return;
        }
        const platform::posix::ProfileNumber number =
            platform::posix::ParseProfileNumber(value.data(), static_cast<uint32_t>(value.size()));
        if (!number.whole) {
            Add(line, shown + ": not a number; the driver reads " + std::to_string(number.value));
            return;
        }
        if (key.kind == Kind::Number16 && (number.value < 0 || number.value > 65535)) {
            Add(line, shown + " does not fit 16 bits: the driver keeps " +
                          std::to_string(static_cast<uint16_t>(number.value)));
            return;
        }
        int32_t least = 0, most = 0;
        uint32_t sent = static_cast<uint32_t>(number.value);
        switch (key.range) {
            case Range::None: return;
            case Range::Speed: least = ranges_.minSpeed, most = ranges_.maxSpeed; break;
            case Range::Volume: least = ranges_.minVolume, most = ranges_.maxVolume; break;
            case Range::Pitch:
                // The pitch getter and command take its low 16 bits.
                least = ranges_.minPitch, most = ranges_.maxPitch, sent &= 0xFFFF;
                break;
        }
        if (number.value < least || number.value > most) {
            Add(line, shown + " is outside " + std::to_string(least) + " to " + std::to_string(most) +
                          ": commands built from it carry " + std::to_string(HeldWithin(sent, least, most)));
        }
    }

    const CommandRanges& ranges_;
    const std::vector<DriverCommand> commands_;
    std::vector<Finding>& findings_;
};

}  // namespace

std::vector<Finding> CheckSettingsFile(const std::string& path, const CommandRanges& ranges) {
    const std::string text = ReadBytes(path);
    std::vector<Finding> findings;
    Checker checker(ranges, findings);

    const std::vector<size_t> lineFeedLines = LinesEndingInLineFeed(text);
    if (lineFeedLines.empty()) {
        const Reading reading(path, text);
        checker.CheckSections(reading);
        checker.CheckCharacterSections(reading);
    } else {
        findings.push_back({lineFeedLines.front(),
                            std::string(lineFeedLines.size() == 1 ? "line " : "lines ") + LineList(lineFeedLines) +
                                " end in a line feed alone: the character sections end a line only at a carriage "
                                "return, so they read on into the next line (save the file with CR LF line ends)"});
        const std::string fixed = WithCarriageReturns(text);
        const TemporaryFile copy(fixed);
        checker.CheckSections(Reading(copy.path(), fixed));
        checker.CheckCharacterSections(Reading(path, text));
    }
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return findings;
}

}  // namespace cli
