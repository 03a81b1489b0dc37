#include "speech/sequence_plan.h"

#include "talvern_host.h"
#include "text/text_encoding.h"

namespace host::c_api {

namespace {

// Builds the pieces item by item. A mark belongs to the text before it: the
// piece it ends closes only when something follows.
class Planner {
public:
    Planner(const VoiceSettings& start, const PlanRules& rules)
        : rules_(rules), basePitch_(start.pitch), device_(start), sequenceStart_(start) {
        piece_.start = start;
    }

    void Add(const SpeechItem& item) {
        switch (item.kind) {
            case TALVERN_HOST_ITEM_TEXT: return AddText(item.text);
            case TALVERN_HOST_ITEM_MARK:
                piece_.marks.push_back(item.value);
                return;
            case TALVERN_HOST_ITEM_CAPITAL_PITCH:
                capitals_ = item.value != 0;
                return SetPitch();
            case TALVERN_HOST_ITEM_CHARACTER_MODE:
                characters_ = item.value != 0;
                return;
            case TALVERN_HOST_ITEM_BREAK:
                piece_.breakMs += item.value;
                return Close();
            case TALVERN_HOST_ITEM_LANGUAGE: {
                const std::string& name = item.text.empty() ? sequenceStart_.language : item.text;
                if (name == device_.language) return;
                Append({SpeechStep::Kind::Language, name, 0});
                device_.language = name;
                return;
            }
            case TALVERN_HOST_ITEM_SPEED: return Set(SpeechStep::Kind::Speed, item.value, device_.speed);
            case TALVERN_HOST_ITEM_VOLUME:
                return Set(SpeechStep::Kind::Volume, item.value, device_.volume);
            case TALVERN_HOST_ITEM_PITCH:
                basePitch_ = static_cast<int32_t>(item.value);
                return SetPitch();
            default: return;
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
    static bool Empty(const SpeechPiece& piece) {
        return piece.steps.empty() && piece.marks.empty() && piece.breakMs == 0;
    }

    void Close() {
        pieces_.push_back(std::move(piece_));
        piece_ = SpeechPiece{};
        piece_.start = device_;
    }

    // Content after a mark or a break begins a new piece, which starts from
    // the device's settings before the step.
    void Append(SpeechStep step) {
        if (!piece_.marks.empty() || piece_.breakMs != 0) Close();
        piece_.textBytes += step.text.size();
        piece_.steps.push_back(std::move(step));
    }

    void Set(SpeechStep::Kind kind, uint32_t value, int32_t& device) {
        const auto wanted = static_cast<int32_t>(value);
        if (device == wanted) return;
        Append({kind, {}, wanted});
        device = wanted;
    }

    void SetPitch() {
        const int32_t wanted = capitals_ ? rules_.capitalPitch(basePitch_) : basePitch_;
        if (wanted == device_.pitch) return;
        Append({SpeechStep::Kind::Pitch, {}, wanted});
        device_.pitch = wanted;
    }

    void AddText(const std::string& utf8) {
        std::string text = rules_.deviceText(characters_ ? OneByOne(utf8) : utf8);
        // Cut at spaces while the piece would grow past its size.
        while (piece_.textBytes + text.size() > rules_.pieceBytes) {
            const size_t room = piece_.textBytes < rules_.pieceBytes ? rules_.pieceBytes - piece_.textBytes : 0;
            size_t cut = text.rfind(' ', room);
            if (cut == std::string::npos || cut == 0) {
                // No space within the room: a piece that holds text already
                // closes; a word longer than a piece goes whole.
                if (piece_.textBytes != 0) {
                    Close();
                    continue;
                }
                cut = text.find(' ', 1);
                if (cut == std::string::npos) break;
            }
            Append({SpeechStep::Kind::Text, text.substr(0, cut + 1), 0});
            text.erase(0, cut + 1);
            Close();
        }
        if (!text.empty()) Append({SpeechStep::Kind::Text, std::move(text), 0});
    }

    // The characters apart, each spoken on its own; white space between
    // them is not spoken.
    static std::string OneByOne(std::string_view utf8) {
        std::string spaced;
        while (!utf8.empty()) {
            const std::optional<char32_t> c = TakeUtf8(utf8);
            if (!c || *c == ' ' || (*c >= '\t' && *c <= '\r')) continue;
            if (!spaced.empty()) spaced += ' ';
            AppendUtf8(spaced, *c);
        }
        return spaced;
    }

    const PlanRules& rules_;
    int32_t basePitch_;     // what the sequence has asked for, capitals aside
    VoiceSettings device_;  // what the device is to speak with now
    const VoiceSettings sequenceStart_;
    bool capitals_ = false;
    bool characters_ = false;
    SpeechPiece piece_;
    std::vector<SpeechPiece> pieces_;
};

}  // namespace

std::vector<SpeechPiece> PlanSequence(const std::vector<SpeechItem>& items, const VoiceSettings& start,
                                      const PlanRules& rules) {
    Planner planner(start, rules);
    for (const SpeechItem& item : items) planner.Add(item);
    return planner.Finish();
}

}  // namespace host::c_api
