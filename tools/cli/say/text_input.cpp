#include "say/text_input.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "system/events.h"
#include "exit_codes.h"
#include "system/input_file.h"
#include "say/speech_plan.h"

namespace cli {

namespace {

using input_file::Kind;

constexpr size_t kPieceBytes = 64 * 1024;
// Pieces read ahead of what is spoken, at most.
constexpr size_t kPiecesAhead = 4;

[[noreturn]] void CannotRead(const std::string& name, int error) {
    throw Failure{ExitCode::File, "cannot read " + name + ": " + std::strerror(error)};
}

// Text holds no zero byte; a file that does is something else.
void CheckText(const std::string& name, const char* bytes, size_t size, uint64_t offset) {
    const void* zero = std::memchr(bytes, '\0', size);
    if (zero == nullptr) return;
    const uint64_t at = offset + static_cast<uint64_t>(static_cast<const char*>(zero) - bytes);
    throw Failure{ExitCode::File, name + " is not a text file: a zero byte at byte " + std::to_string(at + 1)};
}

}  // namespace

// What the reading thread hands over. The thread holds it too, so that it
// may outlive a program that ends while a read still waits.
struct TextInput::Shared {
    std::mutex mutex;
    std::condition_variable taken;
    std::deque<std::string> pieces;
    bool ended = false;
    int error = 0;
};

TextInput::TextInput(std::string name, int descriptor, bool regular)
    : name_(std::move(name)), descriptor_(descriptor), regular_(regular) {}

TextInput::~TextInput() {
    // A thread still reading keeps the descriptor; it closes it at the end.
    if (descriptor_ >= 0 && !shared_) input_file::Close(descriptor_);
}

TextInput::TextInput(TextInput&& other) noexcept
    : name_(std::move(other.name_)),
      descriptor_(other.descriptor_),
      regular_(other.regular_),
      offset_(other.offset_),
      arguments_(std::move(other.arguments_)),
      argumentsTaken_(other.argumentsTaken_),
      shared_(std::move(other.shared_)) {
    other.descriptor_ = -1;
}

TextInput TextInput::FromFile(const std::string& path) {
    const int descriptor = input_file::Open(path);
    if (descriptor < 0) CannotRead(path, errno);
    TextInput input(path, descriptor, false);
    Kind kind = Kind::Other;
    if (!input_file::KindOf(descriptor, kind)) CannotRead(path, errno);
    if (kind == Kind::Folder) throw Failure{ExitCode::File, path + " is a folder, not a text file"};
    if (kind == Kind::Device) throw Failure{ExitCode::File, path + " is a device, not a text file"};
    input.regular_ = kind == Kind::Regular;
    return input;
}

TextInput TextInput::FromStandardInput() {
    const int descriptor = input_file::StandardInput();
    Kind kind = Kind::Other;
    const bool regular = input_file::KindOf(descriptor, kind) && kind == Kind::Regular;
    return TextInput("standard input", descriptor, regular);
}

TextInput TextInput::FromArguments(const std::vector<std::string>& arguments) {
    TextInput input("the arguments", -1, false);
    for (const std::string& part : arguments) {
        if (!input.arguments_.empty()) input.arguments_ += ' ';
        input.arguments_ += part;
    }
    return input;
}

std::optional<uint64_t> TextInput::CountWords() {
    WordCounter counter;
    if (descriptor_ < 0) {
        counter.Feed(arguments_);
        return counter.count();
    }
    if (!regular_) return std::nullopt;
    // Standard input may be a file that was partly read before us: from there.
    const int64_t start = input_file::Position(descriptor_);
    if (start < 0) CannotRead(name_, errno);
    std::string buffer(kPieceBytes, '\0');
    uint64_t offset = 0;
    for (int count; (count = input_file::Read(descriptor_, buffer.data(), buffer.size())) != 0; offset += count) {
        if (count < 0) CannotRead(name_, errno);
        CheckText(name_, buffer.data(), static_cast<size_t>(count), offset);
        counter.Feed(std::string_view(buffer.data(), static_cast<size_t>(count)));
    }
    if (!input_file::MoveTo(descriptor_, start)) CannotRead(name_, errno);
    return counter.count();
}

void TextInput::Start() {
    if (descriptor_ < 0 || shared_) return;
    shared_ = std::make_shared<Shared>();
    std::thread([shared = shared_, descriptor = descriptor_, closeAtEnd = descriptor_ != input_file::StandardInput()] {
        while (true) {
            std::string piece(kPieceBytes, '\0');
            const int count = input_file::Read(descriptor, piece.data(), piece.size());
            const int error = count < 0 ? errno : 0;
            {
                std::unique_lock<std::mutex> lock(shared->mutex);
                if (count <= 0) {
                    shared->ended = true;
                    shared->error = error;
                } else {
                    piece.resize(static_cast<size_t>(count));
                    shared->pieces.push_back(std::move(piece));
                }
            }
            WakeMainLoop();
            if (count <= 0) break;
            std::unique_lock<std::mutex> lock(shared->mutex);
            shared->taken.wait(lock, [&] { return shared->pieces.size() < kPiecesAhead; });
        }
        if (closeAtEnd) input_file::Close(descriptor);
    }).detach();
}

std::optional<std::string> TextInput::Take() {
    std::string piece;
    if (!shared_) {
        if (descriptor_ >= 0 || argumentsTaken_) return std::nullopt;
        argumentsTaken_ = true;
        piece = std::move(arguments_);
    } else {
        std::unique_lock<std::mutex> lock(shared_->mutex);
        if (shared_->pieces.empty()) {
            if (shared_->ended && shared_->error != 0) CannotRead(name_, shared_->error);
            return std::nullopt;
        }
        piece = std::move(shared_->pieces.front());
        shared_->pieces.pop_front();
        shared_->taken.notify_one();
    }
    CheckText(name_, piece.data(), piece.size(), offset_);
    offset_ += piece.size();
    return piece;
}

bool TextInput::Ended() const {
    if (!shared_) return descriptor_ < 0 && argumentsTaken_;
    std::unique_lock<std::mutex> lock(shared_->mutex);
    return shared_->ended && shared_->pieces.empty();
}

}  // namespace cli
