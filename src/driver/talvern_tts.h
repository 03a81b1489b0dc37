// The synthesizer's driver object: fills the base's empty entries, replaces
// four, and appends the 61st, QueryLanguages.
#pragma once

#include <cstddef>
#include <cstdint>

#include "driver/tts_interface.h"
#include "translation/oem_table.h"

class CommPort;

// The member functions are declared under the file that defines them.
class TalvernTTS : public TTSInterface {
public:
    // driver/talvern_tts.cpp
    TalvernTTS() noexcept;
    ~TalvernTTS();
    int32_t InitRanges() noexcept override;
    TTSInterface* Destroy(uint32_t flags) noexcept override;

    // synth/open_close.cpp
    int32_t Open(uint32_t unused1, const char* portDescription, uint32_t unused3,
                 uint32_t unused4) noexcept override;
    int32_t Close() noexcept override;

    // synth/command_builders.cpp
    const char* IndexCommand(uint32_t indexNumber) noexcept override;
    const char* SpeedCommand(uint32_t speed) noexcept override;
    const char* PitchCommand(uint32_t pitch) noexcept override;
    const char* VolumeCommand(uint32_t volume) noexcept override;
    const char* FlushCommand() noexcept override;

    // synth/voice_table.cpp
    int32_t BuildVoiceTable() noexcept override;
    const char* VoiceCommand(const char* voiceName) noexcept override;

    // synth/language_selection.cpp
    const char* LanguageCommand(const char* languageName) noexcept override;

    // synth/language_query.cpp
    virtual int32_t QueryLanguages() noexcept;  // 61
    // The name of a language code, or null.
    static const char* FindLanguageName(int32_t code) noexcept;

    // synth/speech.cpp
    int32_t Speak(const char* text) noexcept override;
    int32_t StopSpeech() noexcept override;
    int32_t SendUpperQ() noexcept override;
    int32_t SendLowerQ() noexcept override;

    // synth/index_query.cpp
    int32_t QueryIndexPosition() noexcept override;

    // serial/read_reply.cpp
    // Reads a reply from the synthesizer with RTS held low for the read.
    int ReadReply(void* buffer, int32_t count, uint32_t timeLimit) noexcept;

    // What the files above share.
    int32_t lastIndex;
    CommPort* port;
    OemTable oemTable;
    char tableLanguage[40];

private:
    // Speak's working buffer, kept between calls and grown when a text needs
    // more; released with the object.
    char* speechBuffer = nullptr;
    size_t speechCapacity = 0;

    // driver/talvern_tts.cpp
    // What the destructor does; Destroy does it too but keeps the object alive.
    void ReleaseResources() noexcept;

    // synth/speech.cpp
    // Writes bytes to the port unchanged; nothing when no port is open.
    void WriteRaw(const char* bytes, uint32_t length) noexcept;
};
