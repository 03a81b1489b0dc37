// The speech that --audio asks for.
#pragma once

#include <memory>
#include <string>

#include "options.h"
#include "speech.h"

namespace emulator {

// The silent clock, or espeak-ng's voice into the sound output or a WAV
// file. Null with `error` set when the audio asked for cannot start; with
// `notice` set when auto finds no sound output and speaks silently instead.
std::unique_ptr<Speech> MakeSpeech(const Options& options, std::string& error, std::string& notice);

}  // namespace emulator
