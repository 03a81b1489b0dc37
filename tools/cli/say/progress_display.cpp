#include "say/progress_display.h"

#include <algorithm>
#include <cstdlib>

#include "system/terminal.h"

namespace cli {

namespace {

std::string Counts(uint64_t spoken, uint64_t total) {
    if (total == 0) return std::to_string(spoken) + " words";
    return std::to_string(spoken) + "/" + std::to_string(total) + " words";
}

// Cut to at most `width` bytes, never inside a UTF-8 sequence.
std::string Fit(std::string text, size_t width) {
    if (text.size() <= width) return text;
    size_t end = width;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

}  // namespace

std::string FormatBar(uint64_t spoken, uint64_t total, const std::string& speakingNow, size_t width) {
    constexpr uint64_t kBarCells = 20;
    std::string line = Counts(spoken, total);
    if (total != 0) {
        const size_t filled = static_cast<size_t>(std::min(spoken, total) * kBarCells / total);
        line = "[" + std::string(filled, '#') + std::string(kBarCells - filled, '.') + "] " + line;
    }
    if (!speakingNow.empty()) line += "  " + speakingNow;
    return Fit(line, width);
}

std::string FormatLine(uint64_t spoken, uint64_t total, const std::string& speakingNow) {
    return speakingNow.empty() ? Counts(spoken, total) : Counts(spoken, total) + ": " + speakingNow;
}

void ProgressDisplay::Update(uint64_t spoken, uint64_t total, const std::string& speakingNow) {
    if (style_ == ProgressStyle::Quiet) return;
    const std::string text = style_ == ProgressStyle::Bar ? FormatBar(spoken, total, speakingNow, width_ - 1)
                                                          : FormatLine(spoken, total, speakingNow);
    if (text == shown_) return;
    if (style_ == ProgressStyle::Bar) {
        // Back to the start of the line; spaces cover what a longer bar left.
        const size_t before = shown_.size();
        out_ << '\r' << text << std::string(before > text.size() ? before - text.size() : 0, ' ') << std::flush;
        barOnScreen_ = true;
    } else {
        out_ << text << '\n' << std::flush;
    }
    shown_ = text;
}

void ProgressDisplay::Finish(uint64_t spoken, uint64_t total) {
    Update(spoken, total, std::string());
    if (barOnScreen_) out_ << '\n';
    barOnScreen_ = false;
}

void ProgressDisplay::Note(const std::string& text) {
    if (style_ == ProgressStyle::Quiet) return;
    if (barOnScreen_) out_ << '\r' << std::string(shown_.size(), ' ') << '\r';
    out_ << text << '\n';
    if (barOnScreen_) out_ << shown_;
    out_ << std::flush;
}

ProgressStyle StyleForStandardOutput(bool quiet) {
    if (quiet) return ProgressStyle::Quiet;
    return StandardOutputIsTerminal() ? ProgressStyle::Bar : ProgressStyle::Lines;
}

size_t TerminalWidth() {
    constexpr size_t kUsual = 80;
    if (const std::optional<size_t> columns = TerminalColumns()) return *columns;
    const char* columns = std::getenv("COLUMNS");
    const long fromEnvironment = columns != nullptr ? std::strtol(columns, nullptr, 10) : 0;
    return fromEnvironment > 0 ? static_cast<size_t>(fromEnvironment) : kUsual;
}

}  // namespace cli
