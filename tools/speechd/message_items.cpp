#include "message_items.h"

#include "text_util.h"

namespace speechd {

void Message::AddText(std::string_view utf8) { items.push_back(host::speech::Item::Text(std::string(utf8))); }

void Message::AddMark(std::string name) {
    items.push_back(host::speech::Item::Mark(static_cast<uint32_t>(marks.size())));
    if (IsResumePoint(name)) items.push_back(host::speech::Item::Break(0));
    marks.push_back(std::move(name));
}

Message MessageOf(const std::vector<SsmlPart>& parts) {
    Message message;
    for (const SsmlPart& part : parts) {
        if (part.kind == SsmlPart::Kind::Mark) {
            message.AddMark(part.value);
        } else {
            message.AddText(part.value);
        }
    }
    return message;
}

bool IsResumePoint(std::string_view mark) { return StartsWith(mark, "__spd_"); }

}  // namespace speechd
