#include "commands/settings_check.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "text/ascii_case.h"
#include "exit_codes.h"
#include "settings_lines.h"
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

// One reading of the file with the driver's section reader, and the lines
// of its sections and entries, counted from the same file on disk.
class Reading {
public:
    explicit Reading(const std::string& path) : lines_(path) { loaded_ = file_.Load(path.c_str()); }

    int32_t SectionCount() const { return loaded_ ? file_.sectionCount : 0; }
    ProfileSection& Section(int32_t index) const { return *file_.GetSection(index); }
    size_t HeaderLine(const ProfileSection& section) { return LineOf(section.name); }
    // The line of the entry NextEntry has just returned: back from the
    // cursor over the line ends, then to the start of the reader's line.
    size_t EntryLine(const ProfileSection& section) {
        const char* end = section.cursor;
        while (end > section.bodyStart && (end[-1] == '\r' || end[-1] == '\n')) --end;
        const char* start = end;
        while (start > section.bodyStart && start[-1] != '\r') --start;
        while (start < end && (*start == '\n' || *start == ' ' || *start == '\t')) ++start;
        return LineOf(start);
    }

private:
    size_t LineOf(const char* position) { return lines_.LineOf(static_cast<size_t>(position - file_.Buffer())); }

    ProfileFile file_;
    bool loaded_ = false;
    LineCounter lines_;
};

// Only a file is read: a folder opens as a stream that throws at its first
// read, and a device or a pipe may never end.
void RequireRegularFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::status(path, error).type();
    if (!error && type != std::filesystem::file_type::regular) {
        throw Failure{ExitCode::File, path + " is not a settings file: it is not a regular file"};
    }
    if (!std::ifstream(path, std::ios::binary)) throw Failure{ExitCode::File, "cannot read " + path};
}

// "3, 5-9, 12", and how many lines more when there were more runs than kept.
std::string LineList(const LineFeedLines& lines) {
    std::string list;
    for (const auto& [first, last] : lines.runs) {
        list += (list.empty() ? "" : ", ") + std::to_string(first);
        if (last > first) list += "-" + std::to_string(last);
    }
    if (lines.lineCount > lines.linesInRuns) list += " and " + std::to_string(lines.lineCount - lines.linesInRuns) + " more";
    return list;
}

// A file of its own for the copy, removed again with this object.
class TemporaryFile {
public:
    TemporaryFile() {
        std::random_device random;
        std::error_code error;
        path_ = (std::filesystem::temp_directory_path(error) /
                 ("talvern-check-" + std::to_string(random()) + std::to_string(random()) + ".TVS"))
                    .string();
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

// The kinds of finding, each kept up to its own limit and counted past it.
enum class FindingKind { LineEnds, RepeatedSection, UnknownSection, UnknownKey, RepeatedKey, Value, EmptyEntry, CommandByte };
constexpr size_t kFindingKinds = 8;
constexpr const char* kKindNames[kFindingKinds] = {
    "lines ending in a line feed alone",
    "repeated sections",
    "unknown sections",
    "unknown keys",
    "keys given again",
    "values the driver reads otherwise",
    "character entries that change nothing",
    "character entries that break the driver's commands",
};

// Text from the file in a finding: names and values may be of any length.
constexpr size_t kShownTextLimit = 80;
std::string Excerpt(std::string_view text) {
    if (text.size() <= kShownTextLimit) return std::string(text);
    return std::string(text.substr(0, kShownTextLimit)) + "...";
}

// Section names folded as the driver compares them, looked up in place in
// the reader's buffer.
struct FoldedHash {
    size_t operator()(std::string_view name) const noexcept {
        uint64_t hash = 14695981039346656037u;
        for (const char c : name) hash = (hash ^ static_cast<unsigned char>(host::LowerAscii(c))) * 1099511628211u;
        return static_cast<size_t>(hash);
    }
};
struct FoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const noexcept { return host::EqualsIgnoringCase(a, b); }
};

// A value is read into a buffer of this size: the numbers are read from their
// first 29 characters and the texts kept to 127, so only a text's length
// needs more, and past this it is told as "over".
constexpr size_t kValueBufferSize = 64 * 1024;

class Checker {
public:
    Checker(const CommandRanges& ranges, size_t shownPerKind)
        : ranges_(ranges), commands_(DriverCommands(ranges)), shownPerKind_(shownPerKind) {}

    // True when the finding is to be shown; counts it either way, so that
    // the caller builds the message of a kept one only.
    bool Keeps(FindingKind kind) { return counts_[static_cast<size_t>(kind)]++ < shownPerKind_; }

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
        findings_.shown.push_back({line, std::move(shown)});
    }

    // Sections and the keys of DefaultValues and General, as the profile
    // functions read them.
    void CheckSections(Reading& reading) {
        std::unordered_map<std::string_view, size_t, FoldedHash, FoldedEqual> seen;  // name: header line
        for (int32_t index = 0; index < reading.SectionCount(); ++index) {
            ProfileSection& section = reading.Section(index);
            const std::string_view name = section.name;
            const auto earlier = seen.find(name);
            if (earlier != seen.end()) {
                if (Keeps(FindingKind::RepeatedSection)) {
                    Add(reading.HeaderLine(section), "[" + Excerpt(name) + "] repeats the section of line " +
                                                         std::to_string(earlier->second) +
                                                         ": only the first counts, this one is never read");
                }
                continue;
            }
            seen.emplace(name, reading.HeaderLine(section));
            if (IsProfileSection(name)) {
                CheckKeys(reading, section);
            } else if ((!host::StartsWithIgnoringCase(name, kCharacterSectionPrefix) || (name.size() > 10 && name[10] == ' ')) &&
                       Keeps(FindingKind::UnknownSection)) {
                Add(reading.HeaderLine(section),
                    "unknown section [" + Excerpt(name) + "]: the driver reads [DefaultValues], [General] and "
                    "[AnsiToOem LANGUAGE], with one space before the language's name");
            }
        }
    }

    // The character sections, as the driver's own reader reads them.
    void CheckCharacterSections(Reading& reading) {
        std::unordered_set<std::string_view, FoldedHash, FoldedEqual> seen;
        for (int32_t index = 0; index < reading.SectionCount(); ++index) {
            ProfileSection& section = reading.Section(index);
            const std::string_view name = section.name;
            if (!host::StartsWithIgnoringCase(name, kCharacterSectionPrefix)) continue;
            if (!seen.insert(name).second) continue;
            char key[kCharacterBufferSize];
            char value[kCharacterBufferSize];
            section.Rewind();
            while (section.NextEntry(key, sizeof key, value, sizeof value,
                                     ProfileSection::DecodeKey | ProfileSection::DecodeValue)) {
                if (key[0] == '\0') {
                    if (Keeps(FindingKind::EmptyEntry)) {
                        Add(reading.EntryLine(section),
                            "this entry of [" + Excerpt(name) + "] changes nothing: its input stands for byte 0 (\\0, " +
                                "a multiple of 256, or a backslash without digits), which is never sent");
                    }
                } else if (key[0] != value[0]) {
                    CheckCommandByte(reading, section, static_cast<unsigned char>(key[0]),
                                     static_cast<unsigned char>(value[0]));
                }
            }
        }
    }

    // The findings kept, in line order, and what was only counted.
    SettingsFindings Result() {
        std::stable_sort(findings_.shown.begin(), findings_.shown.end(),
                         [](const Finding& a, const Finding& b) { return a.line < b.line; });
        for (size_t kind = 0; kind < kFindingKinds; ++kind) {
            if (counts_[kind] > shownPerKind_) {
                findings_.notShown.push_back("and " + std::to_string(counts_[kind] - shownPerKind_) + " more " +
                                             kKindNames[kind]);
            }
        }
        return std::move(findings_);
    }

private:
    // The driver's own commands go through the same table as the text: an
    // entry that maps one of their bytes to another breaks them.
    void CheckCommandByte(Reading& reading, const ProfileSection& section, unsigned char input, unsigned char output) {
        std::string broken;
        for (const DriverCommand& command : commands_) {
            if (command.bytes.find(static_cast<char>(input)) == std::string::npos) continue;
            broken += (broken.empty() ? "" : ", ") + command.name;
        }
        if (broken.empty() || !Keeps(FindingKind::CommandByte)) return;
        Add(reading.EntryLine(section), "this entry of [" + Excerpt(section.name) + "] maps " + EntryByte(input) +
                                            " to " + EntryByte(output) +
                                            ", which the driver's own commands use too: it breaks " + broken);
    }

    void CheckKeys(Reading& reading, ProfileSection& section) {
        const std::string_view sectionName = section.name;
        std::vector<char> key(4096);
        const size_t bodySize = static_cast<size_t>(section.bodyEnd - section.bodyStart) + 1;
        std::vector<char> value(std::min(bodySize, kValueBufferSize));
        std::vector<std::pair<const KnownKey*, size_t>> seen;  // each known key given, with its line
        section.Rewind();
        while (section.NextEntry(key.data(), static_cast<int32_t>(key.size()), value.data(),
                                 static_cast<int32_t>(value.size()), 0)) {
            const std::string_view name = key.data();
            const KnownKey* known = nullptr;
            for (const KnownKey& candidate : kKnownKeys) {
                if (host::EqualsIgnoringCase(candidate.section, sectionName) && host::EqualsIgnoringCase(candidate.name, name)) known = &candidate;
            }
            if (known == nullptr) {
                if (Keeps(FindingKind::UnknownKey)) {
                    Add(reading.EntryLine(section), "unknown key " + Excerpt(name) + " in [" + std::string(sectionName) +
                                                        "]: the driver never reads it");
                }
                continue;
            }
            const auto earlier = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == known; });
            if (earlier != seen.end()) {
                if (Keeps(FindingKind::RepeatedKey)) {
                    Add(reading.EntryLine(section), std::string(name) + " is given again (first on line " +
                                                        std::to_string(earlier->second) + "): only the first counts");
                }
                continue;
            }
            const size_t line = reading.EntryLine(section);
            seen.emplace_back(known, line);
            const std::string_view read = value.data();
            CheckValue(line, *known, Unquoted(read), read.size() + 1 == value.size());
        }
    }

    void CheckValue(size_t line, const KnownKey& key, std::string_view value, bool cut) {
        if (key.kind == Kind::Text) {
            if (value.size() > kTextLimit && Keeps(FindingKind::Value)) {
                Add(line, std::string(key.name) + " is " + (cut ? "over " : "") + std::to_string(value.size()) +
                              " characters long: the driver keeps only the first " + std::to_string(kTextLimit));
            }
            return;
        }
        if (value.empty()) {
            if (Keeps(FindingKind::Value)) Add(line, std::string(key.name) + " has no value: the driver keeps its default");
            return;
        }
        const std::string shown = std::string(key.name) + "=" + Excerpt(value);
        const platform::posix::ProfileNumber number =
            platform::posix::ParseProfileNumber(value.data(), static_cast<uint32_t>(value.size()));
        if (!number.whole) {
            if (Keeps(FindingKind::Value)) Add(line, shown + ": not a number; the driver reads " + std::to_string(number.value));
            return;
        }
        if (key.kind == Kind::Number16 && (number.value < 0 || number.value > 65535)) {
            if (Keeps(FindingKind::Value)) {
                Add(line, shown + " does not fit 16 bits: the driver keeps " +
                              std::to_string(static_cast<uint16_t>(number.value)));
            }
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
        if ((number.value < least || number.value > most) && Keeps(FindingKind::Value)) {
            Add(line, shown + " is outside " + std::to_string(least) + " to " + std::to_string(most) +
                          ": commands built from it carry " + std::to_string(HeldWithin(sent, least, most)));
        }
    }

    const CommandRanges& ranges_;
    const std::vector<DriverCommand> commands_;
    const size_t shownPerKind_;
    std::array<size_t, kFindingKinds> counts_{};
    SettingsFindings findings_;
};

// How many runs of lines ending in a line feed alone the finding lists.
constexpr size_t kLineRunsShown = 20;

}  // namespace

SettingsFindings CheckSettingsFile(const std::string& path, const CommandRanges& ranges, size_t shownPerKind) {
    RequireRegularFile(path);
    Checker checker(ranges, shownPerKind);
    const LineFeedLines lineFeedLines = FindLinesEndingInLineFeed(path, kLineRunsShown);
    if (lineFeedLines.lineCount == 0) {
        Reading reading(path);
        checker.CheckSections(reading);
        checker.CheckCharacterSections(reading);
    } else {
        if (checker.Keeps(FindingKind::LineEnds)) {
            checker.Add(lineFeedLines.runs.front().first,
                        std::string(lineFeedLines.lineCount == 1 ? "line " : "lines ") + LineList(lineFeedLines) +
                            " end in a line feed alone: the character sections end a line only at a carriage "
                            "return, so they read on into the next line (save the file with CR LF line ends)");
        }
        // One reading at a time: each holds its whole file.
        {
            const TemporaryFile copy;
            CopyWithCarriageReturns(path, copy.path());
            Reading fixed(copy.path());
            checker.CheckSections(fixed);
        }
        Reading original(path);
        checker.CheckCharacterSections(original);
    }
    return checker.Result();
}

}  // namespace cli
