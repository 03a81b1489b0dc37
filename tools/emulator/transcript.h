// The emulator's log: one line per event with the seconds since start, as
// text for people or as one JSON object per line for programs.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace emulator {

// One named value of an event: a number or a byte string.
struct Field {
    template <typename Number, std::enable_if_t<std::is_integral_v<Number>, int> = 0>
    Field(std::string_view key, Number number) : key(key), text(std::to_string(number)), isNumber(true) {}
    Field(std::string_view key, std::string_view bytes) : key(key), text(bytes), isNumber(false) {}
    Field(std::string_view key, const char* bytes) : Field(key, std::string_view(bytes)) {}

    std::string key;
    std::string text;
    bool isNumber;
};

class Transcript {
public:
    // Writes to `out`, which stays the caller's; every line is flushed.
    Transcript(std::FILE* out, bool json) : out_(out), json_(json) {}

    // Text: `0.123 event value key=value`, a field named "value" or "text"
    // without its name, byte strings in double quotes with C escapes.
    // JSON: {"t":0.123,"event":"event","key":value}, bytes 128 to 255 as
    // the characters U+0080 to U+00FF.
    void Log(double seconds, std::string_view event, std::initializer_list<Field> fields = {});

private:
    std::FILE* out_;
    bool json_;
};

}  // namespace emulator
