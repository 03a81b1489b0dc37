#include "speech/sequence_plan.h"

#include <string_view>

#include "speech/capital_pitch.h"
#include "text/device_text.h"
#include "text/language_table.h"
#include "text/text_encoding.h"

namespace host::speech {

namespace {

// The characters apart, each spoken on its own; white space between them is
// not spoken.
std::string OneByOne(std::string_view utf8) {
    std::string spaced;
    while (!utf8.empty()) {
        const std::optional<char32_t> c = TakeUtf8(utf8);
        if (!c || *c == ' ' || (*c >= '\t' && *c <= '\r')) continue;
        if (!spaced.empty()) spaced += ' ';
        AppendUtf8(spaced, *c);
    }
    return spaced;
}

// Builds the pieces item by item. A mark belongs to the text before it: the
// piece it ends closes only when something follows.
class Planner {
public:
    Planner(uint64_t sequence, const VoiceSettings& session, const DeviceProfile& profile, size_t pieceBytes)
        : sequence_(sequence), session_(session), profile_(profile), pieceBytes_(pieceBytes), inForce_(session),
          basePitch_(session.pitch) {
        piece_.sequence = sequence;
    }

    void Add(const Item& item) {
        switch (item.kind) {
            case Item::Kind::Text: return AddText(item.text);
            case Item::Kind::Mark: piece_.marks.push_back(item.value); return;
            case Item::Kind::CapitalPitch:
                capitals_ = item.value != 0;
                return SetPitch();
            case Item::Kind::CharacterMode: characters_ = item.value != 0; return;
            case Item::Kind::Break:
                if (item.value == 0) {
                    if (piece_.texts.empty() && piece_.marks.empty()) return;
                    piece_.clauseEnd = true;
                } else {
                    piece_.breakMs += item.value;
                }
                return Close();
            case Item::Kind::Language:
                if (item.text.empty()) {
                    inForce_.language = session_.language;
                } else if (const auto name = FindDeviceLanguage(item.text, profile_.languages)) {
                    inForce_.language = *name;
                }
                return;
            case Item::Kind::Speed: inForce_.speed = Held(item.value, profile_.speed); return;
            case Item::Kind::Volume: inForce_.volume = Held(item.value, profile_.volume); return;
            case Item::Kind::Pitch:
                basePitch_ = Held(item.value, profile_.pitch);
                return SetPitch();
        }
    }

    std::vector<SpeechPiece> Finish() {
        if (Empty(piece_) && !pieces_.empty()) {
            pieces_.back().endsSequence = true;
        } else {
            piece_.endsSequence = true;
            Close();
        }
        return std::move(pieces_);
    }

private:
    static int32_t Held(uint32_t value, Range range) {
        return HeldIn(value > uint32_t{INT32_MAX} ? INT32_MAX : static_cast<int32_t>(value), range);
    }

    static bool Empty(const SpeechPiece& piece) {
        return piece.texts.empty() && piece.marks.empty() && piece.breakMs == 0;
    }

    void Close() {
        pieces_.push_back(std::move(piece_));
        piece_ = SpeechPiece{};
        piece_.sequence = sequence_;
    }

    void SetPitch() {
        inForce_.pitch = capitals_ ? CapitalLetterPitch(static_cast<uint16_t>(basePitch_),
                                                        profile_.upperCasePitchIncrement,
                                                        {static_cast<uint16_t>(profile_.pitch.min),
                                                         static_cast<uint16_t>(profile_.pitch.max)})
                                         .during
                                   : basePitch_;
    }

    // Text after a mark or a break begins a new piece; text in the settings
    // of the text before it joins that.
    void Append(std::string_view text) {
        if (!piece_.marks.empty()) Close();
        piece_.textBytes += text.size();
        if (!piece_.texts.empty() && piece_.texts.back().settings == inForce_) {
            piece_.texts.back().text += text;
        } else {
            piece_.texts.push_back({inForce_, std::string(text)});
        }
    }

    void AddText(const std::string& utf8) {
        const std::string whole = ToDeviceText(characters_ ? OneByOne(utf8) : utf8);
        std::string_view text = whole;
        // Cut at spaces while the piece would grow past its size.
        while (piece_.textBytes + text.size() > pieceBytes_) {
            const size_t room = piece_.textBytes < pieceBytes_ ? pieceBytes_ - piece_.textBytes : 0;
            size_t cut = text.rfind(' ', room);
            if (cut == std::string_view::npos || cut == 0) {
                // No space within the room: a piece that holds text already
                // closes; a word longer than a piece goes whole.
                if (piece_.textBytes != 0) {
                    Close();
                    continue;
                }
                cut = text.find(' ', 1);
                if (cut == std::string_view::npos) break;
            }
            Append(text.substr(0, cut + 1));
            text.remove_prefix(cut + 1);
            Close();
        }
        if (!text.empty()) Append(text);
    }

    const uint64_t sequence_;
    const VoiceSettings& session_;
    const DeviceProfile& profile_;
    const size_t pieceBytes_;
    VoiceSettings inForce_;  // what the text that follows is spoken with
    int32_t basePitch_;      // what the sequence has asked for, capitals aside
    bool capitals_ = false;
    bool characters_ = false;
    SpeechPiece piece_;
    std::vector<SpeechPiece> pieces_;
};

}  // namespace

std::vector<SpeechPiece> PlanSequence(const Sequence& sequence, const VoiceSettings& session,
                                      const DeviceProfile& profile, size_t pieceBytes) {
    Planner planner(sequence.id, session, profile, pieceBytes == 0 ? 1 : pieceBytes);
    for (const Item& item : sequence.items) planner.Add(item);
    return planner.Finish();
}

}  // namespace host::speech
