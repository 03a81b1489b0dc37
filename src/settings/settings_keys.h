// Every key the driver reads from the settings file's [DefaultValues] and
// [General] sections, once: the order ReadSettings reads them in, how wide
// the value is kept, which of the device's levels it sets, the field it
// goes to and the value Open sets before the file is read. ReadSettings,
// Open's defaults and check-settings all expand this one list.
//
// KEY(section, key, width, level, field, openDefault):
//   width   Number32 (32 bits), Number16 (the low 16 bits), Text (127
//           characters), Flag (1 when the value reads as 1, else 0, and 0
//           when the key is missing);
//   level   Speed, Pitch, Volume: the commands built from it are held within
//           that range; None otherwise;
//   openDefault  an expression in terms of `first`, the first built-in voice,
//           or NoOpenDefault for a key that Open leaves alone.
#pragma once

#define TALVERN_SETTINGS_KEYS(KEY)                                                                       \
    KEY(DefaultValues, Volume, Number32, Volume, volume, first.volume)                                   \
    KEY(DefaultValues, Speed, Number32, Speed, speed, first.speed)                                       \
    KEY(DefaultValues, Pitch, Number32, Pitch, pitch, static_cast<uint16_t>(first.pitch))                \
    KEY(DefaultValues, Punctuation, Number16, None, punctuation, 0)                                      \
    KEY(DefaultValues, UpperCasePitchIncrement, Number16, None, upperCasePitchIncrement, 50)             \
    KEY(DefaultValues, VoiceName, Text, None, voiceName, first.name)                                     \
    KEY(DefaultValues, Language, Text, None, language, "English")                                        \
    KEY(General, VolumeIncrease, Number16, None, volumeIncrease, 1)                                      \
    KEY(General, PitchIncrease, Number16, None, pitchIncrease, 1)                                        \
    KEY(General, SpeedIncrease, Number16, None, speedIncrease, 1)                                        \
    KEY(General, MinWordsInClause, Number32, None, minWordsInClause, 10)                                 \
    KEY(General, MaxWordsInClause, Number32, None, maxWordsInClause, 50)                                 \
    KEY(General, MaxIndexDiff, Number32, None, maxIndexDiff, 10)                                         \
    KEY(General, WordsCapacity, Number16, None, wordsCapacity, 100)                                      \
    KEY(General, WordsForceSpeak, Number16, None, wordsForceSpeak, 80)                                   \
    KEY(General, WordsAverageLength, Number16, None, wordsAverageLength, 20)                             \
    KEY(General, UseInternalVoices, Flag, None, useInternalVoices, NoOpenDefault{})

// The openDefault of a key that Open does not set.
struct NoOpenDefault {};
