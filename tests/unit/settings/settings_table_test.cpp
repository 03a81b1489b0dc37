// Small settings files and the fields that ReadSettings gives for them. The
// same table runs in both builds: under Windows the system's profile
// functions read the files, under Linux our own reader, and both must agree.
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>

#include "scratch_folder.h"
#include "driver/talvern_tts.h"

namespace {

using namespace std::string_literals;  // for files with NUL bytes

struct Fields {
    int32_t volume, speed, pitch;
    uint32_t punctuation, upperCasePitchIncrement;
    std::string voiceName, language;
    uint32_t volumeIncrease, pitchIncrease, speedIncrease;
    int32_t minWordsInClause, maxWordsInClause, maxIndexDiff;
    uint32_t wordsCapacity, wordsForceSpeak, wordsAverageLength;
    int32_t useInternalVoices;
};

Fields FieldsOf(const TTSInterface& tts) {
    return {tts.volume, tts.speed, tts.pitch, tts.punctuation, tts.upperCasePitchIncrement,
            tts.voiceName, tts.language, tts.volumeIncrease, tts.pitchIncrease, tts.speedIncrease,
            tts.minWordsInClause, tts.maxWordsInClause, tts.maxIndexDiff, tts.wordsCapacity,
            tts.wordsForceSpeak, tts.wordsAverageLength, tts.useInternalVoices};
}

// One line naming every field, so that a failure shows all differences at once.
std::string Describe(const Fields& f) {
    std::ostringstream out;
    out << "Volume=" << f.volume << " Speed=" << f.speed << " Pitch=" << f.pitch
        << " Punctuation=" << f.punctuation << " UpperCasePitchIncrement=" << f.upperCasePitchIncrement
        << " VoiceName=[" << f.voiceName << "] Language=[" << f.language << "]"
        << " VolumeIncrease=" << f.volumeIncrease << " PitchIncrease=" << f.pitchIncrease
        << " SpeedIncrease=" << f.speedIncrease << " MinWordsInClause=" << f.minWordsInClause
        << " MaxWordsInClause=" << f.maxWordsInClause << " MaxIndexDiff=" << f.maxIndexDiff
        << " WordsCapacity=" << f.wordsCapacity << " WordsForceSpeak=" << f.wordsForceSpeak
        << " WordsAverageLength=" << f.wordsAverageLength << " UseInternalVoices=" << f.useInternalVoices;
    return out.str();
}

// Open's defaults, and a useInternalVoices that no reading can give, so that
// every outcome of that key shows.
void SetStartingValues(TTSInterface& tts) {
    tts.SetOpenDefaults();
    tts.useInternalVoices = -1;
}

// The file as UTF-16 (little-endian) with its byte-order mark; text is Latin-1.
std::string Utf16LittleEndian(const std::string& text) {
    std::string bytes = "\xFF\xFE";
    for (char c : text) bytes += {c, '\0'};
    return bytes;
}

struct Row {
    const char* name;
    std::string file;
    void (*expect)(Fields&);  // changes from the starting values; useInternalVoices is 0 unless set
};

const std::string k200 = std::string(199, 'L') + "Z";
const std::string k127 = std::string(126, 'M') + "Y";

#ifdef _WIN32
// Wine's GetPrivateProfileStringA drops the last character of a quoted value
// that exactly fills the buffer (127 of 128 here); our reader keeps it.
constexpr size_t kQuotedFullLength = 126;
#else
constexpr size_t kQuotedFullLength = 127;
#endif

const Row kRows[] = {
    {"every key once",
     "[DefaultValues]\r\nVolume=3\r\nSpeed=7\r\nPitch=12\r\nPunctuation=2\r\nUpperCasePitchIncrement=30\r\n"
     "VoiceName=Mary\r\nLanguage=Deutsch\r\n"
     "[General]\r\nVolumeIncrease=2\r\nPitchIncrease=3\r\nSpeedIncrease=4\r\nMinWordsInClause=5\r\n"
     "MaxWordsInClause=60\r\nMaxIndexDiff=15\r\nWordsCapacity=200\r\nWordsForceSpeak=90\r\n"
     "WordsAverageLength=25\r\nUseInternalVoices=1\r\n",
     [](Fields& f) {
         f.volume = 3; f.speed = 7; f.pitch = 12; f.punctuation = 2; f.upperCasePitchIncrement = 30;
         f.voiceName = "Mary"; f.language = "Deutsch";
         f.volumeIncrease = 2; f.pitchIncrease = 3; f.speedIncrease = 4;
         f.minWordsInClause = 5; f.maxWordsInClause = 60; f.maxIndexDiff = 15;
         f.wordsCapacity = 200; f.wordsForceSpeak = 90; f.wordsAverageLength = 25;
         f.useInternalVoices = 1;
     }},
    {"only SpeedIncrease: no DefaultValues section at all", "[General]\r\nSpeedIncrease=2\r\n",
     [](Fields& f) { f.speedIncrease = 2; }},
    {"no value is held within a range", "[DefaultValues]\r\nSpeed=20\r\nVolume=-5\r\n",
     [](Fields& f) { f.speed = 20; f.volume = -5; }},
    {"70000 in a 16-bit key keeps its low 16 bits",
     "[DefaultValues]\r\nPunctuation=70000\r\nUpperCasePitchIncrement=70000\r\n"
     "[General]\r\nVolumeIncrease=70000\r\nPitchIncrease=70000\r\nSpeedIncrease=70000\r\n"
     "WordsCapacity=70000\r\nWordsForceSpeak=70000\r\nWordsAverageLength=-1\r\n",
     [](Fields& f) {
         f.punctuation = f.upperCasePitchIncrement = 4464;
         f.volumeIncrease = f.pitchIncrease = f.speedIncrease = 4464;
         f.wordsCapacity = f.wordsForceSpeak = 4464;
         f.wordsAverageLength = 65535;
     }},
    {"70000 in a 32-bit key stays 70000, Pitch too",
     "[DefaultValues]\r\nVolume=70000\r\nSpeed=70000\r\nPitch=70000\r\n"
     "[General]\r\nMinWordsInClause=70000\r\nMaxWordsInClause=70000\r\nMaxIndexDiff=70000\r\n",
     [](Fields& f) {
         f.volume = f.speed = f.pitch = 70000;
         f.minWordsInClause = f.maxWordsInClause = f.maxIndexDiff = 70000;
     }},
    {"a text is cut to 127 characters", "[DefaultValues]\r\nLanguage=" + k200 + "\r\nVoiceName=" + k127 + "\r\n",
     [](Fields& f) { f.language = k200.substr(0, 127); f.voiceName = k127; }},
    {"a quoted text that exactly fills the field",
     "[DefaultValues]\r\nVoiceName=\"" + k127 + "\"\r\nLanguage=\"" + k200 + "\"\r\n",
     [](Fields& f) { f.voiceName = k127.substr(0, kQuotedFullLength); f.language = k200.substr(0, 127); }},
    {"an empty value gives the empty text, blanks alone too", "[DefaultValues]\r\nVoiceName=\r\nLanguage= \t \r\n",
     [](Fields& f) { f.voiceName = ""; f.language = ""; }},
    {"an empty value leaves a number unchanged, quotes or not; a quoted blank is 0",
     "[DefaultValues]\r\nVolume=\r\nSpeed=\"\"\r\nPitch=\" \"\r\n", [](Fields& f) { f.pitch = 0; }},
    {"names in other letter case",
     "[defaultVALUES]\r\nSPEED=4\r\nvoicename=Mary\r\n[GENERAL]\r\nmaxindexdiff=3\r\nuseinternalvoices=1\r\n",
     [](Fields& f) { f.speed = 4; f.voiceName = "Mary"; f.maxIndexDiff = 3; f.useInternalVoices = 1; }},
    {"blanks around section names, key names and values",
     "  [ DefaultValues\t]  \r\n\t Speed \t=\t 6 \t\r\n VoiceName =  Mary Ann  \r\n"
     "\vVolume\f=\x1a" "4\x1a\r\n[General]\r\nMax Index Diff=3\r\n",
     [](Fields& f) { f.speed = 6; f.voiceName = "Mary Ann"; f.volume = 4; }},
    {"other characters are no blanks, but the number skips any control character",
     "[DefaultValues]\r\nVoiceName=\xA0Mary\xA0\r\nLanguage=\x1c" "Deutsch\x1c\r\nSpeed=\x01" "8\r\nVolume=\xA0" "8\r\n",
     [](Fields& f) { f.voiceName = "\xA0Mary\xA0"; f.language = "\x1c" "Deutsch\x1c"; f.speed = 8; f.volume = 0; }},
    {"comment lines",
     "; settings\r\n[DefaultValues]\r\n;Speed=1\r\n  ;Volume=2\r\n;[General]\r\nPitch=3\r\n"
     "[General] ; tuning\r\nMaxIndexDiff=4 ; words\r\n",
     [](Fields& f) { f.pitch = 3; f.maxIndexDiff = 4; }},
    {"only ';' starts a comment, and not after a value",  // "#Speed" is just another key
     "[DefaultValues]\r\n#Speed=1\r\nVoiceName=Mary ; the default\r\nLanguage=Deutsch;Swiss\r\n",
     [](Fields& f) { f.voiceName = "Mary ; the default"; f.language = "Deutsch;Swiss"; }},
    {"a matching pair of quotes is dropped, blanks inside them kept",
     "[DefaultValues]\r\nVoiceName=\"Mary Ann\"\r\nLanguage=  ' Deutsch '  \r\nSpeed=\"8\"\r\nVolume='\t3'\r\n",
     [](Fields& f) { f.voiceName = "Mary Ann"; f.language = " Deutsch "; f.speed = 8; f.volume = 3; }},
    {"quotes that do not match stay",
     "[DefaultValues]\r\nVoiceName=\"Mary\r\nLanguage=\"Deutsch'\r\nSpeed=\"8\r\n",
     [](Fields& f) { f.voiceName = "\"Mary"; f.language = "\"Deutsch'"; f.speed = 0; }},
    {"LF line ends", "[DefaultValues]\nSpeed=2\nVoiceName=Mary\n[General]\nMaxIndexDiff=3\n",
     [](Fields& f) { f.speed = 2; f.voiceName = "Mary"; f.maxIndexDiff = 3; }},
    {"CR line ends", "[DefaultValues]\rSpeed=2\rVoiceName=Mary\r[General]\rMaxIndexDiff=3\r",
     [](Fields& f) { f.speed = 2; f.voiceName = "Mary"; f.maxIndexDiff = 3; }},
    {"mixed line ends, blank lines, no line end at the end",
     "[DefaultValues]\r\nSpeed=2\rVoiceName=Mary\n\r[General]\r\r\n\nMaxIndexDiff=3\n\rMinWordsInClause=4",
     [](Fields& f) { f.speed = 2; f.voiceName = "Mary"; f.maxIndexDiff = 3; f.minWordsInClause = 4; }},
    // A repeated section is not read at all, not even for keys that the
    // first one lacks.
    {"only the first section of a name counts",
     "[DefaultValues]\r\nSpeed=2\r\n[General]\r\nMaxIndexDiff=3\r\n[defaultvalues]\r\nSpeed=3\r\nVolume=4\r\n",
     [](Fields& f) { f.speed = 2; f.maxIndexDiff = 3; }},
    {"only the first key of a name counts, even without a value",
     "[DefaultValues]\r\nSpeed=2\r\nspeed=3\r\nVolume\r\nVolume=4\r\nVoiceName=\r\nVoiceName=Mary\r\n",
     [](Fields& f) { f.speed = 2; f.voiceName = ""; }},
    {"keys outside the two sections", "Speed=2\r\n[Other]\r\nVolume=3\r\n[ General Stuff ]\r\nMaxIndexDiff=4\r\n",
     [](Fields&) {}},
    {"a section line runs to its last ']', text after it is ignored",
     "[DefaultValues]]\r\nSpeed=2\r\n[General]x\r\nMaxIndexDiff=3\r\n", [](Fields& f) { f.maxIndexDiff = 3; }},
    {"a '[' line without ']' is no section: its keys stay in the one before",
     "[General]\r\n[DefaultValues\r\nSpeed=2\r\nMaxIndexDiff=3\r\n", [](Fields& f) { f.maxIndexDiff = 3; }},
    {"'=' in a value", "[DefaultValues]\r\nVoiceName=a=b\r\n", [](Fields& f) { f.voiceName = "a=b"; }},
    {"a NUL byte ends a name or a value", "[DefaultValues]\r\nVoiceName=Ma\0ry\r\nSpeed\0x=2\r\nVolume=3\0" "4\r\n"s,
     [](Fields& f) { f.voiceName = "Ma"; f.speed = 2; f.volume = 3; }},
    {"numbers: sign, base prefixes in lower case only, no octal by a leading 0, trailing text",
     "[DefaultValues]\r\nVolume=+12\r\nSpeed=-0x10\r\nPitch=0x1f\r\n"
     "[General]\r\nMinWordsInClause=0X1F\r\nMaxWordsInClause=017\r\nMaxIndexDiff=12abc\r\n",
     [](Fields& f) {
         f.volume = 12; f.speed = -16; f.pitch = 31;
         f.minWordsInClause = 0; f.maxWordsInClause = 17; f.maxIndexDiff = 12;
     }},
    {"numbers: 0b and 0o, and texts without digits give 0",  // binary and octal prefixes surprised us
     "[DefaultValues]\r\nVolume=0b101\r\nSpeed=0o17\r\nPitch=abc\r\n"
     "[General]\r\nMinWordsInClause=- 5\r\nMaxWordsInClause=0x\r\nMaxIndexDiff=0B101\r\n",
     [](Fields& f) {
         f.volume = 5; f.speed = 15; f.pitch = 0;
         f.minWordsInClause = 0; f.maxWordsInClause = 0; f.maxIndexDiff = 0;
     }},
    {"numbers wrap around at 32 bits",  // no saturation as strtol does
     "[DefaultValues]\r\nVolume=4294967295\r\nSpeed=4294967296\r\nPitch=2147483648\r\n"
     "[General]\r\nMinWordsInClause=-2147483649\r\nMaxWordsInClause=99999999999\r\nMaxIndexDiff=0x123456789\r\n",
     [](Fields& f) {
         f.volume = -1; f.speed = 0; f.pitch = INT32_MIN;
         f.minWordsInClause = INT32_MAX; f.maxWordsInClause = 1215752191; f.maxIndexDiff = 0x23456789;
     }},
    {"only the first 29 characters of a number count",
     "[DefaultValues]\r\nVolume=" + std::string(28, '0') + "12\r\nSpeed=" + std::string(27, '0') + "12\r\n",
     [](Fields& f) { f.volume = 1; f.speed = 12; }},
    {"UseInternalVoices 0", "[General]\r\nUseInternalVoices=0\r\n", [](Fields&) {}},
    {"UseInternalVoices 1, written in other ways", "[General]\r\nUseInternalVoices=\" 0x1 \"\r\n",
     [](Fields& f) { f.useInternalVoices = 1; }},
    {"UseInternalVoices 2", "[General]\r\nUseInternalVoices=2\r\n", [](Fields&) {}},
    {"UTF-8 with a byte-order mark becomes Windows-1252, '?' where it has no character",
     "\xEF\xBB\xBF[DefaultValues]\r\nVoiceName=Ren\xC3\xA9" "e\r\nLanguage=\xE2\x82\xAC\xE4\xB8\xAD\r\n",
     [](Fields& f) { f.voiceName = "Ren\xE9" "e"; f.language = "\x80?"; }},
    {"UTF-8 without a byte-order mark stays as it is", "[DefaultValues]\r\nVoiceName=Ren\xC3\xA9" "e\r\n",
     [](Fields& f) { f.voiceName = "Ren\xC3\xA9" "e"; }},
    {"UTF-16 with a byte-order mark",
     Utf16LittleEndian("[DefaultValues]\r\nVoiceName=Ren\xE9" "e\r\n[General]\r\nMaxIndexDiff=3\r\n"),
     [](Fields& f) { f.voiceName = "Ren\xE9" "e"; f.maxIndexDiff = 3; }},
};

TEST(SettingsTable, EachFileGivesItsFields) {
    const ScratchFolder folder;
    int fileNumber = 0;
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        // A file of its own for each row: nothing read earlier can show.
        const std::string path = folder.Write("row" + std::to_string(++fileNumber) + ".TVS", row.file);
        TalvernTTS tts;
        SetStartingValues(tts);
        Fields expected = FieldsOf(tts);
        expected.useInternalVoices = 0;
        row.expect(expected);

        EXPECT_EQ(tts.ReadSettings(path.c_str()), 0);
        EXPECT_EQ(Describe(FieldsOf(tts)), Describe(expected));
    }
}

TEST(SettingsTable, MissingFileChangesOnlyUseInternalVoices) {
    const ScratchFolder folder;
    TalvernTTS tts;
    SetStartingValues(tts);
    Fields expected = FieldsOf(tts);
    expected.useInternalVoices = 0;
    EXPECT_EQ(tts.ReadSettings(folder.PathOf("missing.TVS").c_str()), 0);
    EXPECT_EQ(Describe(FieldsOf(tts)), Describe(expected));
}

TEST(SettingsTable, SecondFileReplacesOnlyTheKeysItHas) {
    const ScratchFolder folder;
    TalvernTTS tts;
    SetStartingValues(tts);
    tts.ReadSettings(folder.Write("first.TVS",
                                  "[DefaultValues]\r\nSpeed=2\r\nVoiceName=\" Mary  \"\r\nLanguage=Deutsch\r\n"
                                  "[General]\r\nMaxIndexDiff=3\r\nUseInternalVoices=1\r\n")
                         .c_str());
    Fields expected = FieldsOf(tts);
    ASSERT_EQ(expected.voiceName, " Mary  ");

    tts.ReadSettings(folder.Write("second.TVS", "[DefaultValues]\r\nVolume=4\r\nLanguage=\r\n").c_str());
    expected.volume = 4;
    expected.language = "";
    // A field read again as its own default loses its trailing spaces.
    expected.voiceName = " Mary";
    expected.useInternalVoices = 0;
    EXPECT_EQ(Describe(FieldsOf(tts)), Describe(expected));
}

TEST(SettingsTable, EveryReadSeesTheFileAsItIsNow) {
    const ScratchFolder folder;
    TalvernTTS tts;
    SetStartingValues(tts);
    const std::string path = folder.Write("changing.TVS", "[DefaultValues]\r\nSpeed=2\r\n");
    tts.ReadSettings(path.c_str());
    EXPECT_EQ(tts.speed, 2);

    folder.Write("changing.TVS", "[DefaultValues]\r\nSpeed=3\r\n");
    tts.ReadSettings(path.c_str());
    EXPECT_EQ(tts.speed, 3);

    folder.Write("changing.TVS", "[DefaultValues]\r\n");
    SetStartingValues(tts);
    tts.ReadSettings(path.c_str());
    EXPECT_EQ(tts.speed, 5);
}

}  // namespace
