// The operating-system calls the driver makes, and nothing else.
//
// Each function stands for one system call (or a fixed sequence of them) that
// the driver's logic relies on. The Win32 backend (win32/) makes exactly those
// calls; the Linux backend (posix/) gives the same results with termios, poll,
// dladdr and a profile reader of our own. No driver logic lives behind this
// header. What only tests and hosts need is in line_settings_description.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// ---- serial device --------------------------------------------------------

// An open serial device; null means none. kInvalidHandle is what a failed
// open reports before the caller turns it into null.
using SerialHandle = void*;
extern SerialHandle const kInvalidHandle;

// Line settings parsed from a port description, applied later to a device.
// Opaque storage large enough for a Win32 DCB or our POSIX equivalent.
struct LineSettings {
    alignas(8) unsigned char storage[96];
};

// Parses a port description ("COM1:9600,n,8,1") whose device's name is the
// first deviceLength characters, up to the colon or the end of the text. The
// line settings take the form BuildCommDCBA accepts; on POSIX, where the
// device is a path, only the text after the colon is read, and a description
// without a device or without a colon is refused as Windows refuses "COM1".
bool ParseLineSettings(const char* description, size_t deviceLength, LineSettings& settings) noexcept;
// Opens the named device for reading and writing, unshared. kInvalidHandle on failure.
SerialHandle OpenSerialDevice(const char* name) noexcept;
void SetQueueSizes(SerialHandle device, uint32_t inputBytes, uint32_t outputBytes) noexcept;
// Applies what the description set; the device keeps the rest of its line.
bool ApplyLineSettings(SerialHandle device, const LineSettings& settings) noexcept;
// Reads return at once with what is queued; a write of n bytes gives up
// after 100 * n + 1 ms.
bool SetImmediateTimeouts(SerialHandle device) noexcept;
// Output waits on CTS, DTR and RTS on; every other line setting is kept.
void EnableLineControl(SerialHandle device) noexcept;
// Succeeds with written < length when the write time-out ran out.
bool WriteSerial(SerialHandle device, const void* data, uint32_t length, uint32_t& written) noexcept;
// Delivers what is queued, up to length bytes. The caller polls until the
// tick count minus startTick exceeds timeLimit, so a backend that can wait
// for input without spinning may wait, while nothing is queued, until input
// arrives or that moment comes; Win32 returns at once.
bool ReadSerial(SerialHandle device, void* buffer, uint32_t length, uint32_t& read,
                uint32_t startTick, uint32_t timeLimit) noexcept;
void ClearSerialError(SerialHandle device) noexcept;
bool PurgeSerial(SerialHandle device) noexcept;
void SetRts(SerialHandle device, bool high) noexcept;
void CloseSerialDevice(SerialHandle device) noexcept;

// ---- time -----------------------------------------------------------------

// Milliseconds since some start, 32 bits, wrapping.
uint32_t TickCount() noexcept;
void SleepMilliseconds(uint32_t milliseconds) noexcept;

// ---- profile (settings) file ----------------------------------------------

int32_t ProfileInt(const char* section, const char* key, int32_t defaultValue, const char* path);
// Copies the value into buffer, cut to size - 1 characters; leaves the default
// (which may be buffer itself) when the key is missing.
void ProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                   uint32_t size, const char* path);

// ---- whole-file read --------------------------------------------------------

using FileHandle = void*;
// Opens an existing file for reading, shared for reading and writing; null on failure.
FileHandle OpenFileShared(const char* path);
// False when the size cannot be told or is 4 GiB or more.
bool FileSize(FileHandle file, uint32_t& size);
bool ReadFileBytes(FileHandle file, void* buffer, uint32_t length, uint32_t& read);
void CloseFile(FileHandle file);

// ---- code pages -------------------------------------------------------------

// Converts length bytes from the ANSI to the OEM code page, in place allowed.
void ConvertAnsiToOem(const unsigned char* source, unsigned char* destination, uint32_t length);

// ---- text -------------------------------------------------------------------

// The first byte of the zero-terminated text equal to byte (not 0), or its
// terminator: one scan tells where a text's first mark is, or where a text
// without one ends, where strlen and memchr would take two.
const char* FindByteOrEnd(const char* text, char byte) noexcept;

// ---- the library's own file ---------------------------------------------------

// Full path of the module, terminated; empty when it cannot be told or does
// not fit in size - 1 characters (a cut path would name another folder).
void ModuleFileName(void* module, char* buffer, uint32_t size);

}  // namespace platform
