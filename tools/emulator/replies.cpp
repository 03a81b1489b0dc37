#include "replies.h"

#include <algorithm>
#include <cstdio>

#include "hex_codec.h"

namespace emulator {

std::optional<ReplyScript> ReplyScript::Parse(std::string_view text) {
    if (text == "auto") return ReplyScript{Mode::Automatic, {}};
    if (text == "none") return ReplyScript{Mode::Withheld, {}};
    std::optional<std::string> bytes = hex_codec::Decode(text);
    if (!bytes) return std::nullopt;
    return ReplyScript{Mode::Scripted, *bytes};
}

std::optional<std::string> ReplyScript::Choose(const std::string& automatic) const {
    switch (mode) {
        case Mode::Automatic: return automatic;
        case Mode::Withheld: return std::nullopt;
        case Mode::Scripted: return bytes;
    }
    return std::nullopt;
}

std::string IndexReply(int pending) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    int count = std::clamp(pending, 0, 255);
    return std::string{'I', kDigits[count & 0x0F], kDigits[count >> 4], '\r'};
}

std::string LanguageReply(const std::vector<Language>& languages) {
    constexpr size_t kRecordLength = 12;  // written as the one hexadecimal digit "C"
    constexpr size_t kCodeLength = 5;
    std::string reply = "L" + std::to_string(languages.size()) + ",C,";
    for (const Language& language : languages) {
        char code[16];
        std::snprintf(code, sizeof code, "%05d", static_cast<int>(language.code % 100000));
        std::string record = code + language.name.substr(0, kRecordLength - kCodeLength);
        record.resize(kRecordLength, ' ');
        reply += record;
    }
    return reply + '\r';
}

}  // namespace emulator
