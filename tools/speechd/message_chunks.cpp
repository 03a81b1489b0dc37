#include "message_chunks.h"

#include <string_view>

#include "text/device_text.h"
#include "text/ascii_case.h"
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
        text += host::ToDeviceText(part.value);
        // Cut from a moving start and drop the pieces taken once: erasing
        // each from the front would copy the rest every time.
        size_t start = 0;
        while (text.size() - start > maxBytes) {
            const size_t space = std::string_view(text).substr(start, maxBytes + 1).rfind(' ');
            const size_t cut = (space == std::string_view::npos || space == 0) ? maxBytes : space;
            chunks.push_back({text.substr(start, cut), ""});
            start += cut;
        }
        text.erase(0, start);
    }
    if (chunks.empty() || !host::TrimAsciiSpace(text).empty()) chunks.push_back({text, ""});
    return chunks;
}

bool EndsAtResumePoint(const Chunk& chunk) { return StartsWith(chunk.mark, "__spd_"); }

}  // namespace speechd
