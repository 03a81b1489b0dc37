#include "driver/talvern_tts.h"

#include <cstdlib>

#include "serial/comm_port.h"

// Members are built before this body runs: oemTable already holds the base
// mapping, after the base constructor published the object.
TalvernTTS::TalvernTTS() noexcept {
    lastIndex = 0;
    port = nullptr;
    tableLanguage[0] = '\0';
}

TalvernTTS::~TalvernTTS() { ReleaseResources(); }

void TalvernTTS::ReleaseResources() noexcept {
    TalvernTTS::Close();  // directly, not through the table
    std::free(speechBuffer);
    speechBuffer = nullptr;
    speechCapacity = 0;
}

// Does the destructor's work but leaves the static object alive: running the
// real destructor here would leave the base's table in place and destroy the
// object a second time when the library is unloaded.
TTSInterface* TalvernTTS::Destroy(uint32_t flags) noexcept {
    ReleaseResources();
    return TTSInterface::Destroy(flags);
}

int32_t TalvernTTS::InitRanges() noexcept {
    maxVolume = 15;
    maxSpeed = 9;
    maxPitch = 15;
    minVolume = 0;
    minSpeed = 1;
    minPitch = 0;
    speedIncrease = 1;
    volumeIncrease = 1;
    pitchIncrease = 1;
    return 0;
}
