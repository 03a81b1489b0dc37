// The synthesizer's languages: asked for at Open, listed for the host.
#include <cstring>

#include "common/ascii.h"
#include "driver/talvern_tts.h"
#include "platform/platform.h"
#include "serial/comm_port.h"
#include "synth/device_strings.h"

namespace {
struct LanguageCode {
    int32_t code;
    const char* name;
};

constexpr char kRussian855[] = "Russian (codepage 855)";

// Ends with a row whose code is 0. Codes 7 and 7095 share one name.
constexpr LanguageCode languageCodes[] = {
    {1, "U S English"},
    {7, kRussian855},
    {1007, "Russian (codepage 866)"},
    {20, "Arabic"},
    {30, "Greek"},
    {31, "Dutch"},
    {33, "French"},
    {34, "Castillian Spanish"},
    {10034, "Catalan"},
    {36, "Hungarian"},
    {38, "Serbo-Croat (codepage 852)"},
    {10038, "Croatian (codepage 437)"},
    {39, "Italian"},
    {40, "Romanian"},
    {42, "Czech (codepage 895)"},
    {1042, "Czech (codepage 852)"},
    {10042, "Slovak (codepage 865)"},
    {11042, "Slovak (codepage 852)"},
    {44, "UK English"},
    {10044, "Welsh"},
    {45, "Danish"},
    {46, "Swedish"},
    {47, "Norwegan"},
    {48, "Polish"},
    {49, "German"},
    {52, "Latin American Spanish"},
    {55, "Brazilian Portuguese"},
    {60, "Malay"},
    {62, "Indonesian"},
    {64, "Maori"},
    {81, "Japanese (Roma-ji or Hepburn)"},
    {86, "Chinese (???]"},
    {90, "Turkish (codepage 853)"},
    {98, "Iranian"},
    {245, "Swahili"},
    {345, "Icelandic"},
    {351, "Portuguese"},
    {353, "Irish"},
    {356, "Maltese (codepage 853)"},
    {358, "Finnish"},
    {359, "Bulgarian"},
    {370, "Lithuanian"},
    {371, "Latvian"},
    {372, "Estonian"},
    {386, "Slovene"},
    {972, "Hebrew"},
    {7095, kRussian855},
    {0, nullptr},
};

constexpr uint32_t kReplyWaitMs = 100;
constexpr uint32_t kReplyLimitMs = 1000;
constexpr int32_t kReplyBytes = 512;
constexpr int kMinimumReply = 18;
constexpr int kRecordStart = 5;  // the records begin at the sixth byte
constexpr int kCodeLength = 5;
constexpr int32_t kLanguagesNotUnderstood = 148;

int HexDigit(char c) { return ascii::ParseInteger(&c, &c + 1, 16); }
}  // namespace

const char* TalvernTTS::FindLanguageName(int32_t code) noexcept {
    for (const LanguageCode* row = languageCodes; row->code != 0; ++row) {
        if (row->code == code) return row->name;
    }
    return nullptr;
}

int32_t TalvernTTS::QueryLanguages() noexcept {
    languageCount = 0;
    if (port != nullptr) port->Write(device::kLanguageQuery, sizeof device::kLanguageQuery);  // with its zero byte
    platform::SleepMilliseconds(kReplyWaitMs);

    // Bytes past the reply read as zero. Nine records of at most 15 bytes end
    // well within the buffer, so the walk never leaves it.
    char reply[kReplyBytes + 1] = {};
    const int n = ReadReply(reply, kReplyBytes, kReplyLimitMs);
    if (n < kMinimumReply || reply[0] != 'L' || !ascii::IsDigit(reply[1]) || reply[n - 1] != '\r' ||
        reply[1] == '0' || HexDigit(reply[3]) == 0) {
        return kLanguagesNotUnderstood;
    }

    const int recordCount = reply[1] - '0';
    const int recordLength = HexDigit(reply[3]);
    int position = kRecordStart;
    int32_t firstCode = 0;
    for (int record = 0; record < recordCount; ++record, position += recordLength) {
        reply[position + kCodeLength] = '\0';
        const int32_t code = ascii::ParseInteger(reply + position, reply + position + kCodeLength, 10);
        if (code == firstCode) break;  // a first record of code 0 ends the walk too
        if (firstCode == 0) firstCode = code;
        const char* name = FindLanguageName(code);
        if (name == nullptr) break;
        std::strcpy(languages[languageCount++], name);
    }
    return 0;
}

int32_t TTSInterface::EnumLanguages(const char** list, uint32_t, uint16_t* count) noexcept {
    *count = 0;
    for (int32_t i = 0; i < languageCount; ++i) list[(*count)++] = languages[i];
    return 0;
}
