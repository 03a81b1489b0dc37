#include "voice_mapping.h"

#include <cstring>

namespace emulator {

namespace {

// The built-in voices, by the voice types that speech-dispatcher's module
// gives them (male1 John, female1 Susan, ...), to espeak-ng's variants of
// those names; the numbers that no built-in voice uses get variants of
// their own.
constexpr const char* kVariants[10] = {"m1", "m1", "m2", "m3", "f1", "f2", "f3", "m4", "f4", "m5"};

struct LanguageRow {
    int32_t code;
    const char* espeak;
    int codePage;
};

constexpr LanguageRow kLanguages[] = {
    {1, "en-us", 437},     {7, "ru", 855},        {1007, "ru", 866},     {20, "ar", 437},
    {30, "el", 437},       {31, "nl", 437},       {33, "fr", 437},       {34, "es", 437},
    {10034, "ca", 437},    {36, "hu", 437},       {38, "sr", 852},       {10038, "hr", 437},
    {39, "it", 437},       {40, "ro", 437},       {42, "cs", 895},       {1042, "cs", 852},
    {10042, "sk", 865},    {11042, "sk", 852},    {44, "en", 437},       {10044, "cy", 437},
    {45, "da", 437},       {46, "sv", 437},       {47, "nb", 437},       {48, "pl", 437},
    {49, "de", 437},       {52, "es-419", 437},   {55, "pt-br", 437},    {60, "ms", 437},
    {62, "id", 437},       {64, "mi", 437},       {81, "ja", 437},       {86, "cmn", 437},
    {90, "tr", 853},       {98, "fa", 437},       {245, "sw", 437},      {345, "is", 437},
    {351, "pt", 437},      {353, "ga", 437},      {356, "mt", 853},      {358, "fi", 437},
    {359, "bg", 437},      {370, "lt", 437},      {371, "lv", 437},      {372, "et", 437},
    {386, "sl", 437},      {972, "he", 437},      {7095, "ru", 855},
};

const LanguageRow& FindLanguageRow(int32_t code) {
    for (const LanguageRow& row : kLanguages) {
        if (row.code == code) return row;
    }
    return kLanguages[0];  // a code the device does not know reads as U S English
}

// "0" to "9", then "A" to "H": the level 0 to 17.
int Level(char letter) {
    if (letter >= '0' && letter <= '9') return letter - '0';
    if (letter >= 'A' && letter <= 'H') return letter - 'A' + 10;
    return 0;
}

}  // namespace

EspeakVoice MapVoice(const DeviceVoice& device) {
    const int voice = device.voice >= 0 && device.voice <= 9 ? device.voice : 1;
    EspeakVoice mapped;
    mapped.name = std::string(FindLanguageRow(device.language).espeak) + "+" + kVariants[voice];
    // As the emulator's silent clock: 6 + 2 x speed characters a second,
    // with the default speed 5 at espeak-ng's default 175 words a minute.
    mapped.wordsPerMinute = (175 * (3 + device.speed) + 4) / 8;
    // The 18 pitch levels over espeak-ng's 0 to 100.
    mapped.pitch = (Level(device.pitch) * 100 + 8) / 17;
    // Ten amplitude points a level, the voices' own volume 9 at 100; 0 is
    // quiet, not silent.
    mapped.amplitude = 10 * (Level(device.volume) + 1);
    return mapped;
}

int CodePageOf(int32_t language) { return FindLanguageRow(language).codePage; }

}  // namespace emulator
