#include "message_chunks.h"

#include "device_text.h"
#include "text_util.h"

namespace speechd {

std::vector<Chunk> SplitIntoChunks(const std::vector<SsmlPart>& parts, size_t maxBytes) {
    std::vector<Chunk> chunks;
    std::string text;
    for (const SsmlPart& part : parts) {
        if (part.kind == SsmlPart::Kind::Mark) {
            chunks.push_back({text, part.value});
            text.clear();
            continue;
        }
        text += ToDeviceText(part.value);
        while (text.size() > maxBytes) {
            const size_t space = text.rfind(' ', maxBytes);
            const size_t cut = (space == std::string::npos || space == 0) ? maxBytes : space;
            chunks.push_back({text.substr(0, cut), ""});
            text.erase(0, cut);
        }
    }
    if (chunks.empty() || !Trim(text).empty()) chunks.push_back({text, ""});
    return chunks;
}

bool EndsAtResumePoint(const Chunk& chunk) { return StartsWith(chunk.mark, "__spd_"); }

}  // namespace speechd
