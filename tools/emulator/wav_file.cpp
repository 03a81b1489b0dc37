#include "wav_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace emulator {

namespace {

constexpr size_t kHeaderSize = 44;

void PutLittleEndian(unsigned char* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

}  // namespace

std::unique_ptr<WavFile> WavFile::Create(const std::string& path, int sampleRate, std::string& error) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    unsigned char header[kHeaderSize] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    PutLittleEndian(header + 16, 16, 4);  // the format chunk's size
    PutLittleEndian(header + 20, 1, 2);   // PCM
    PutLittleEndian(header + 22, 1, 2);   // mono
    PutLittleEndian(header + 24, static_cast<uint32_t>(sampleRate), 4);
    PutLittleEndian(header + 28, static_cast<uint32_t>(sampleRate) * 2, 4);  // bytes a second
    PutLittleEndian(header + 32, 2, 2);                                      // bytes a sample
    PutLittleEndian(header + 34, 16, 2);                                     // bits a sample
    std::memcpy(header + 36, "data", 4);
    std::unique_ptr<WavFile> file(new WavFile(descriptor));
    file->Append(header, sizeof header);
    file->UpdateSizes();
    return file;
}

WavFile::~WavFile() { close(descriptor_); }

void WavFile::Play(int64_t at, const int16_t* samples, size_t count) {
    static const std::vector<int16_t> kSilence(4096, 0);
    while (written_ < at) {
        const size_t gap = static_cast<size_t>(std::min<int64_t>(at - written_, kSilence.size()));
        Append(kSilence.data(), gap * 2);
        written_ += static_cast<int64_t>(gap);
    }
    // Little-endian, as the machines the emulator runs on.
    Append(samples, count * 2);
    written_ += static_cast<int64_t>(count);
    UpdateSizes();
}

void WavFile::Append(const void* bytes, size_t size) {
    const char* next = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t count = write(descriptor_, next, size);
        if (count <= 0 && errno != EINTR) return;  // a full disk loses audio, not the emulator
        if (count <= 0) continue;
        next += count;
        size -= static_cast<size_t>(count);
    }
}

void WavFile::UpdateSizes() {
    const uint32_t data = static_cast<uint32_t>(written_ * 2);
    unsigned char riff[4];
    unsigned char chunk[4];
    PutLittleEndian(riff, static_cast<uint32_t>(kHeaderSize - 8) + data, 4);
    PutLittleEndian(chunk, data, 4);
    (void)!pwrite(descriptor_, riff, sizeof riff, 4);
    (void)!pwrite(descriptor_, chunk, sizeof chunk, 40);
}

}  // namespace emulator
