// The SSML that speech-dispatcher sends with SPEAK: text in <speak>, with
// <mark name="..."/> elements (the client's and the server's own "__spd_N")
// and the XML escapes. What the synthesizer can use of it is the text and
// the marks; every other element is dropped, its content kept.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace speechd {

struct SsmlPart {
    enum class Kind { Text, Mark };
    Kind kind;
    std::string value;  // UTF-8 text with the escapes decoded, or a mark's name

    bool operator==(const SsmlPart& other) const { return kind == other.kind && value == other.value; }
};

// Text parts never follow each other. A mark without a name, or with a line
// break in it (it could not be reported), is dropped.
std::vector<SsmlPart> ParseSsml(std::string_view ssml);

// Replaces the five named escapes and numeric character references by the
// characters they stand for, in UTF-8; an escape it does not know stays as
// it is.
std::string DecodeXmlEscapes(std::string_view text);

}  // namespace speechd
