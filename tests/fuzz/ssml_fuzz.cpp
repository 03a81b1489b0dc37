// Feeds arbitrary bytes to the module's SSML reader and cuts what it gives
// into the pieces the device is sent. Each piece must fit its bound and hold
// only bytes the device takes as text; together they must be the text parts'
// device text, in order, but for white space at the end; mark names must fit
// one protocol line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/device_text.h"
#include "fuzz_check.h"
#include "message_chunks.h"
#include "ssml.h"

namespace {

using fuzz::Check;

constexpr size_t kPieceBytes = 80;

bool SafeForDevice(unsigned char byte) { return byte >= 0x20 && byte != 0x7F && byte != '@'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view ssml(reinterpret_cast<const char*>(data), size);
    Check(speechd::DecodeXmlEscapes(ssml).size() <= ssml.size(), "no escape decodes longer than it is written");

    const std::vector<speechd::SsmlPart> parts = speechd::ParseSsml(ssml);
    std::string deviceText;
    for (const speechd::SsmlPart& part : parts) {
        if (part.kind == speechd::SsmlPart::Kind::Mark) {
            Check(!part.value.empty() && part.value.find_first_of("\r\n") == std::string::npos,
                  "a mark's name fits one line");
        } else {
            deviceText += host::ToDeviceText(part.value);
        }
    }

    const std::vector<speechd::Chunk> chunks = speechd::SplitIntoChunks(parts, kPieceBytes);
    Check(!chunks.empty(), "at least one piece");
    std::string joined;
    for (const speechd::Chunk& chunk : chunks) {
        Check(chunk.text.size() <= kPieceBytes, "a piece within its bound");
        for (const char c : chunk.text) Check(SafeForDevice(static_cast<unsigned char>(c)), "text the device takes");
        joined += chunk.text;
    }
    // Only white space at the very end may be left out.
    Check(deviceText.compare(0, joined.size(), joined) == 0 &&
              deviceText.find_first_not_of(' ', joined.size()) == std::string::npos,
          "the pieces are the text, in order");
    return 0;
}
