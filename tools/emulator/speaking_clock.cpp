#include "speaking_clock.h"

#include <algorithm>
#include <cmath>

namespace emulator {

double SpeakingClock::SecondsPerCharacter() const { return rate_ / (6.0 + 2.0 * speed_); }

std::vector<Speech::Happening> SpeakingClock::Advance(double now) {
    std::vector<Happening> happened;
    credit_ += std::max(0.0, now - now_);
    now_ = now;
    while (!queue_.empty()) {
        Item& head = queue_.front();
        if (head.kind == Item::Kind::Text) {
            size_t left = head.text.size() - head.spokenCount;
            double perCharacter = SecondsPerCharacter();
            size_t affordable = perCharacter <= 0 ? left : static_cast<size_t>(credit_ / perCharacter + 1e-9);
            size_t count = std::min(left, affordable);
            credit_ = perCharacter <= 0 ? 0 : std::max(0.0, credit_ - static_cast<double>(count) * perCharacter);
            spoken_.append(head.text, head.spokenCount, count);
            head.spokenCount += count;
            if (head.spokenCount < head.text.size()) break;
            happened.push_back({Happening::Kind::TextSpoken, head.text});
        } else if (head.kind == Item::Kind::Speed) {
            speed_ = head.speed;
        }
        const bool mark = head.kind == Item::Kind::IndexMark;
        queue_.pop_front();
        if (mark) happened.push_back({Happening::Kind::IndexReached, {}, --marksQueued_});
    }
    // Silence is not saved up for later speech.
    if (queue_.empty()) credit_ = 0;
    return happened;
}

void SpeakingClock::QueueText(std::string_view text) {
    std::string words = spacing_.Take(text);
    if (words.empty()) return;
    if (chunkOpen_ && !queue_.empty() && queue_.back().kind == Item::Kind::Text) {
        queue_.back().text += words;
    } else {
        queue_.emplace_back(Item::Kind::Text, words);
    }
    chunkOpen_ = true;
}

void SpeakingClock::QueueIndexMark() {
    queue_.emplace_back(Item::Kind::IndexMark);
    ++marksQueued_;
    chunkOpen_ = false;
}

void SpeakingClock::QueueSpeed(int speed) {
    queue_.emplace_back(Item::Kind::Speed, std::string(), speed);
    chunkOpen_ = false;
}

void SpeakingClock::QueueSetting(Setting setting, int value) {
    if (setting == Setting::Speed) return QueueSpeed(value);
    if (setting == Setting::Language) return EndClause();
    EndChunk();
}

void SpeakingClock::EndClause() {
    chunkOpen_ = false;
    spacing_.Break();
}

Speech::Dropped SpeakingClock::Stop() {
    Dropped dropped;
    for (const Item& item : queue_) {
        if (item.kind == Item::Kind::IndexMark) ++dropped.marks;
        dropped.unspokenCharacters += item.text.size() - item.spokenCount;
    }
    if (!queue_.empty()) dropped.spokenPart = queue_.front().text.substr(0, queue_.front().spokenCount);
    queue_.clear();
    marksQueued_ = 0;
    credit_ = 0;
    chunkOpen_ = false;
    spacing_.Restart(!spoken_.empty());
    return dropped;
}

void SpeakingClock::Clear(double rate) {
    queue_.clear();
    marksQueued_ = 0;
    spoken_.clear();
    rate_ = rate;
    speed_ = kDefaultSpeed;
    credit_ = 0;
    chunkOpen_ = false;
    spacing_.Clear();
}

std::optional<double> SpeakingClock::NextDue() const {
    if (queue_.empty()) return std::nullopt;
    const Item& head = queue_.front();
    if (head.kind != Item::Kind::Text) return now_;
    double left = static_cast<double>(head.text.size() - head.spokenCount) * SecondsPerCharacter();
    return now_ + std::max(0.0, left - credit_);
}

}  // namespace emulator
