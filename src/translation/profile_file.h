// The driver's own reader for the sections of its settings file: loads the
// whole file once, finds the "[name]" headers, and hands out the key and value
// of each entry line of a section. Only a carriage return ends a line.
#pragma once

#include <cstdint>
#include <memory>

// One section of a loaded file. Every position points into the file's
// buffer and is valid only while the ProfileFile lives.
struct ProfileSection {
    enum Flags : uint32_t {
        DecodeKey = 1,    // a key "\<decimal>" becomes that single byte
        DecodeValue = 2,  // the same for the value
    };

    char* name;       // zero-terminated in place, white space trimmed
    char* bodyStart;  // first byte after the header line and its line ends
    char* cursor;     // where the next entry read begins; null: at bodyStart
    char* bodyEnd;    // the next header's "[", or the zero byte ending the text

    void Rewind() noexcept { cursor = nullptr; }
    // Copies the next entry's key and value, each cut to its buffer's size - 1
    // bytes and terminated; sizes must be at least 1. False, with both buffers
    // untouched, when the body holds no further entry.
    bool NextEntry(char* key, int32_t keySize, char* value, int32_t valueSize, uint32_t flags) noexcept;
};

class ProfileFile {
public:
    // Reads the whole file and indexes its sections. False when the file
    // cannot be opened or read, is empty, or memory runs out.
    bool Load(const char* path) noexcept;
    // Null when index is negative or not below sectionCount.
    ProfileSection* GetSection(int32_t index) const noexcept;
    // The bytes read followed by one zero byte; null before a load.
    const char* Buffer() const noexcept { return buffer.get(); }

private:
    bool IndexSections() noexcept;

    std::unique_ptr<char[]> buffer;
    std::unique_ptr<ProfileSection[]> sections;  // one slot per "[" of the file

public:
    uint32_t byteCount = 0;
    int32_t sectionCount = 0;
};
