#include "spelling.h"

#include <optional>
#include <string>

#include "text/ascii_case.h"
#include "text/device_text.h"
#include "text/text_encoding.h"

namespace speechd {

namespace {

using host::speech::Item;

void AddSpelled(Message& message, char32_t c, const host::CharacterNames& names, CapitalStyle capitals) {
    std::string said(names.NameOf(c));
    if (said.empty()) host::AppendUtf8(said, c);
    // A character the device cannot be sent is left out.
    if (host::TrimAsciiSpace(host::ToDeviceText(said)).empty()) return;
    const bool capital = host::IsCapitalLetter(c);
    if (capital && capitals == CapitalStyle::Spell) said = std::string(names.capital) + " " + said;
    const bool raised = capital && capitals == CapitalStyle::Icon;
    if (raised) message.items.push_back(Item::CapitalPitch(true));
    message.AddText(said);
    message.items.push_back(Item::Break(0));
    if (raised) message.items.push_back(Item::CapitalPitch(false));
}

}  // namespace

Message Spelled(const std::vector<SsmlPart>& parts, const host::CharacterNames& names, CapitalStyle capitals) {
    Message message;
    for (const SsmlPart& part : parts) {
        if (part.kind == SsmlPart::Kind::Mark) {
            message.AddMark(part.value);
            continue;
        }
        std::string_view text = part.value;
        while (!text.empty()) {
            const std::optional<char32_t> c = host::TakeUtf8(text);
            // A line's end is one character however the text writes it.
            if (c && *c != U'\r') AddSpelled(message, *c, names, capitals);
        }
    }
    return message;
}

Message CharacterMessage(std::string_view text, const host::CharacterNames& names, CapitalStyle capitals) {
    const std::vector<SsmlPart> parts = {{SsmlPart::Kind::Text, std::string(text)}};
    std::string_view rest = text;
    if (!rest.empty() && host::TakeUtf8(rest) && rest.empty()) return Spelled(parts, names, capitals);
    return MessageOf(parts);
}

}  // namespace speechd
