/*
 * Speaks queued text through espeak-ng as timed audio and reports when each part has been played.
 * Text and index marks gather in an open utterance as SSML; a clause end or a setting closes it,
 * hands it to the renderer and puts it in the queue. Advance, called with the current time,
 * collects rendered samples, plays those that are due and reports text and marks as playing passes
 * them. Stop drops the queue and works out how much was spoken. Positions in SSML count characters
 * from 1, positions in audio count samples.
 */
#include "audible_speech.h"

#include <algorithm>
#include <cmath>

#include "code_pages.h"

namespace emulator {

namespace {

constexpr double kBlockSeconds = 0.01;

std::string EscapedForSsml(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        if (c == '&') escaped += "&amp;";
        else if (c == '<') escaped += "&lt;";
        else if (c == '>') escaped += "&gt;";
        else escaped += c;
    }
    return escaped;
}

// Characters as espeak-ng counts them: one for each UTF-8 sequence.
size_t CharacterCount(std::string_view utf8) {
    return static_cast<size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// `sampleRate_` is read through the member, as the argument is empty once moved; `renderer_` must
// therefore be declared before it.
AudibleSpeech::AudibleSpeech(std::unique_ptr<EspeakRenderer> renderer, std::unique_ptr<AudioSink> sink)
    : renderer_(std::move(renderer)), sink_(std::move(sink)), sampleRate_(renderer_->sampleRate()) {}

int64_t AudibleSpeech::SampleAt(double seconds) const {
    return static_cast<int64_t>(std::floor(seconds * sampleRate_));
}

double AudibleSpeech::TimeOf(int64_t sample) const { return static_cast<double>(sample) / sampleRate_; }

void AudibleSpeech::TakeRendered() {
    // An utterance may come in several outputs, so each is appended, and `rendered` stays set once
    // an output says it is done.
    for (EspeakRenderer::Output& output : renderer_->Take()) {
        auto utterance = std::find_if(queue_.begin(), queue_.end(),
                                      [&](const Utterance& each) { return each.job == output.job; });
        if (utterance == queue_.end()) continue;  // stopped since
        utterance->audio.insert(utterance->audio.end(), output.samples.begin(), output.samples.end());
        utterance->markSamples.insert(utterance->markSamples.end(), output.markSamples.begin(),
                                      output.markSamples.end());
        utterance->words.insert(utterance->words.end(), output.words.begin(), output.words.end());
        utterance->rendered = utterance->rendered || output.done;
    }
}

std::vector<Speech::Happening> AudibleSpeech::Advance(double now) {
    std::vector<Happening> happened;
    now_ = std::max(now_, now);
    TakeRendered();
    const int64_t target = SampleAt(now_);
    // Several utterances can pass in one call: from position 1000 with target 1500, a fully
    // rendered one of 300 samples plays at 1000, and the next, if ready, gives its first 200 at
    // 1300.
    while (!queue_.empty()) {
        Utterance& head = queue_.front();
        if (!head.started) {
            if (!head.rendered && head.audio.empty()) {
                // The renderer is on it: silence until it comes. An utterance
                // that is ready follows the one before at once.
                position_ = std::max(position_, target);
                awaitingRender_ = true;
                break;
            }
            // Audio that was not there when last looked for starts now, not
            // back then.
            if (awaitingRender_) position_ = std::max(position_, target);
            awaitingRender_ = false;
            head.started = true;
            if (head.job != 0) happened.push_back({Happening::Kind::UtteranceStarted, {}, 0, head.voice});
        }
        const size_t available = head.audio.size() - head.played;
        const size_t due = static_cast<size_t>(std::max<int64_t>(0, target - position_));
        const size_t count = std::min(available, due);
        if (count > 0) {
            sink_->Play(position_, head.audio.data() + head.played, count);
            head.played += count;
            position_ += static_cast<int64_t>(count);
        }
        if (!ReportPieces(head, happened)) {
            // Audio that comes later than its time plays from when it comes.
            if (head.played == head.audio.size()) position_ = std::max(position_, target);
            break;
        }
        queue_.pop_front();
    }
    // With an empty queue the position follows the clock, so that the next utterance does not
    // begin in the past.
    if (queue_.empty()) position_ = std::max(position_, target);
    return happened;
}

// Reports in queued order whatever playing has passed, and returns true once the utterance is over
// and can leave the queue. A mark without a sample position counts as reached at the end.
bool AudibleSpeech::ReportPieces(Utterance& utterance, std::vector<Happening>& happened) {
    const bool over = utterance.rendered && utterance.played == utterance.audio.size();
    const auto reached = [&](size_t mark) {
        return over || (mark < utterance.markSamples.size() &&
                        utterance.markSamples[mark] <= static_cast<int64_t>(utterance.played));
    };
    while (utterance.nextPiece < utterance.pieces.size()) {
        const Piece& piece = utterance.pieces[utterance.nextPiece];
        // A chunk ends where the mark after it is, or with the utterance.
        const bool markFollows =
            std::any_of(utterance.pieces.begin() + static_cast<std::ptrdiff_t>(utterance.nextPiece),
                        utterance.pieces.end(), [](const Piece& each) { return each.mark; });
        // For text, `marksReported` is the number of the next mark after it. With text A, a mark
        // and text B, A and the mark are reported together when the mark's sample is reached, B
        // when the utterance is over.
        const bool due = piece.mark || markFollows ? reached(utterance.marksReported) : over;
        if (!due) return false;
        if (piece.mark) {
            ++utterance.marksReported;
            happened.push_back({Happening::Kind::IndexReached, {}, --marksQueued_});
        } else {
            spoken_ += piece.text;
            happened.push_back({Happening::Kind::TextSpoken, piece.text});
        }
        ++utterance.nextPiece;
    }
    return over;
}

AudibleSpeech::Utterance& AudibleSpeech::OpenUtterance() {
    if (!open_) {
        open_.emplace();
        // The voice is fixed here; a setting closes the utterance first, so it reaches only text
        // queued after it.
        open_->voice = MapVoice(device_);
        chunkOpen_ = false;
    }
    return *open_;
}

// SSML must grow only through here, or the character count that places chunks and marks falls out
// of step.
void AudibleSpeech::AppendSsml(Utterance& utterance, const std::string& ssml) {
    utterance.ssml += ssml;
    utterance.ssmlCharacters += CharacterCount(ssml);
}

void AudibleSpeech::QueueText(std::string_view text) {
    const std::string words = spacing_.Take(text);
    if (words.empty()) return;
    Utterance& utterance = OpenUtterance();
    // Text that continues a chunk joins its piece, which keeps the start of the first part. Pieces
    // hold the device's own bytes, the SSML their decoded and escaped form.
    if (chunkOpen_ && !utterance.pieces.empty() && !utterance.pieces.back().mark) {
        utterance.pieces.back().text += words;
    } else {
        utterance.pieces.push_back({false, words, utterance.ssmlCharacters + 1});
    }
    chunkOpen_ = true;
    AppendSsml(utterance, EscapedForSsml(DecodeCodePage(words, CodePageOf(device_.language))));
}

void AudibleSpeech::QueueIndexMark() {
    if (!open_) {
        // No text before it in its clause (it follows a flush or a setting):
        // reached once everything queued before it has been spoken.
        Utterance marks;
        marks.rendered = true;
        marks.pieces.push_back({true, {}, 1});
        queue_.push_back(std::move(marks));
        ++marksQueued_;
        chunkOpen_ = false;
        return;
    }
    Utterance& utterance = *open_;
    utterance.pieces.push_back({true, {}, utterance.ssmlCharacters + 1});
    AppendSsml(utterance, "<mark name=\"" + std::to_string(utterance.markEnds.size()) + "\"/>");
    // Taken after the tag is added: behind 2 characters, the 16 characters of mark 0's tag run
    // from 3 to 18, and its end is 19.
    utterance.markEnds.push_back(utterance.ssmlCharacters + 1);
    ++marksQueued_;
    chunkOpen_ = false;
}

void AudibleSpeech::QueueSetting(Setting setting, int value) {
    CloseUtterance();
    switch (setting) {
        case Setting::Speed: device_.speed = value; break;
        case Setting::Pitch: device_.pitch = static_cast<char>(value); break;
        case Setting::Volume: device_.volume = static_cast<char>(value); break;
        case Setting::Voice: device_.voice = value; break;
        case Setting::Language:
            device_.language = value;
            spacing_.Break();
            break;
    }
}

void AudibleSpeech::EndClause() {
    CloseUtterance();
    spacing_.Break();
}

void AudibleSpeech::CloseUtterance() {
    chunkOpen_ = false;
    if (!open_) return;
    Utterance utterance = std::move(*open_);
    open_.reset();
    const bool hasText = std::any_of(utterance.pieces.begin(), utterance.pieces.end(),
                                     [](const Piece& piece) { return !piece.mark; });
    if (hasText) {
        utterance.job = renderer_->Submit({0, utterance.ssml, utterance.markEnds, utterance.voice});
    } else {
        utterance.rendered = true;
    }
    queue_.push_back(std::move(utterance));
}

std::string AudibleSpeech::SpokenPartOfChunk() const {
    if (queue_.empty() || !queue_.front().started) return {};
    const Utterance& utterance = queue_.front();
    // A mark next in line means that the text before it has been reported already.
    if (utterance.nextPiece >= utterance.pieces.size() || utterance.pieces[utterance.nextPiece].mark) return {};
    const Piece& piece = utterance.pieces[utterance.nextPiece];
    // The end of the last word begun within the chunk, in SSML characters.
    size_t end = 0;
    for (const EspeakRenderer::Output::Word& word : utterance.words) {
        if (word.sample <= static_cast<int64_t>(utterance.played) && word.first >= piece.ssmlStart) {
            end = std::max(end, word.end);
        }
    }
    // Back to the chunk's bytes: one character each, but for the escapes.
    size_t character = piece.ssmlStart;
    size_t bytes = 0;
    // For `a&b` starting at 1 with a word end of 8, the steps are 1, 5 and 1 characters, which
    // gives all 3 bytes. With no word begun, `end` is 0 and nothing is taken.
    while (bytes < piece.text.size() && character < end) {
        character += EscapedForSsml(piece.text.substr(bytes, 1)).size();
        ++bytes;
    }
    return piece.text.substr(0, bytes);
}

Speech::Dropped AudibleSpeech::Stop() {
    Dropped dropped;
    dropped.marks = marksQueued_;
    // Must come before the queue is cleared; a word that has begun counts as spoken.
    dropped.spokenPart = SpokenPartOfChunk();
    spoken_ += dropped.spokenPart;
    const auto count = [&](const Utterance& utterance) {
        for (size_t i = utterance.nextPiece; i < utterance.pieces.size(); ++i) {
            dropped.unspokenCharacters += utterance.pieces[i].text.size();
        }
    };
    for (const Utterance& utterance : queue_) count(utterance);
    if (open_) count(*open_);
    // The chunk being spoken was counted whole: of 20 bytes with 8 spoken, 12 remain.
    dropped.unspokenCharacters -= dropped.spokenPart.size();
    renderer_->CancelAll();
    sink_->Cut();
    queue_.clear();
    open_.reset();
    marksQueued_ = 0;
    chunkOpen_ = false;
    spacing_.Restart(!spoken_.empty());
    return dropped;
}

void AudibleSpeech::Clear(double) {
    Stop();
    // Only after Stop, which adds the part just spoken to `spoken_`. Stop alone leaves the
    // device's settings as they are.
    spoken_.clear();
    spacing_.Clear();
    device_ = DeviceVoice{};
}

// Nothing is due while the renderer has yet to deliver, nor for text in an utterance still open;
// `now_` asks for a call at once.
std::optional<double> AudibleSpeech::NextDue() const {
    if (queue_.empty()) return std::nullopt;
    const Utterance& head = queue_.front();
    if (!head.started) return head.rendered ? std::optional<double>(now_) : std::nullopt;
    // One block past the position, so that each wake finds about 10 ms of audio to play.
    if (head.played < head.audio.size()) return TimeOf(position_) + kBlockSeconds;
    // All its audio played: over once rendered, else the renderer wakes us.
    return head.rendered ? std::optional<double>(now_) : std::nullopt;
}

}  // namespace emulator
