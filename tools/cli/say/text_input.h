// The text that say speaks, read while it is spoken: the arguments, a file
// or standard input, a piece at a time, so that a text of any size costs
// the same memory and a pipe is spoken as its lines arrive. A file or pipe
// is read on a thread of its own, which wakes the main loop when a piece
// has come (a read from a pipe can wait for ever, and the main loop must go
// on following speech meanwhile).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cli {

class TextInput {
public:
    // Failure(File) for a file that cannot be opened, a folder or a device.
    static TextInput FromFile(const std::string& path);
    static TextInput FromStandardInput();
    static TextInput FromArguments(const std::vector<std::string>& arguments);
    ~TextInput();
    TextInput(TextInput&&) noexcept;
    TextInput& operator=(TextInput&&) = delete;

    // The number of words, where it can be told before speaking: for a
    // regular file a first pass reads it through, the arguments are counted.
    // Failure(File) for a file that turns out not to be text.
    std::optional<uint64_t> CountWords();

    // Starts reading (a file or standard input: on its thread).
    void Start();
    // The next piece that has arrived, or nothing (none yet, or the end).
    // Failure(File) for a read that failed or a zero byte: text holds none.
    std::optional<std::string> Take();
    // Every piece has been taken and there will be no more.
    bool Ended() const;

    struct Shared;

private:
    TextInput(std::string name, int descriptor, bool regular);

    std::string name_;  // for messages: the path, or "standard input"
    int descriptor_ = -1;
    bool regular_ = false;
    uint64_t offset_ = 0;  // bytes taken so far
    std::string arguments_;
    bool argumentsTaken_ = false;
    std::shared_ptr<Shared> shared_;
};

}  // namespace cli
