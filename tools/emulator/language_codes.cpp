#include "language_codes.h"

#include <cstdlib>

#include "text/ascii_case.h"

namespace emulator {

namespace {

struct LanguageRow {
    int32_t code;
    const char* name;
};

constexpr LanguageRow kLanguages[] = {
    {1, "U S English"},
    {7, "Russian (codepage 855)"},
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
    {7095, "Russian (codepage 855)"},
};

constexpr size_t kMostLanguages = 9;

std::optional<int32_t> ParseCode(std::string_view text) {
    if (text.empty() || text.size() > 5) return std::nullopt;
    int32_t code = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        code = code * 10 + (c - '0');
    }
    return code;
}

}  // namespace

std::optional<Language> FindLanguage(std::string_view nameOrCode) {
    std::optional<int32_t> code = ParseCode(nameOrCode);
    for (const LanguageRow& row : kLanguages) {
        if (code ? row.code == *code : host::EqualsIgnoringCase(row.name, nameOrCode))
            return Language{row.code, row.name};
    }
    if (code) return Language{*code, ""};
    return std::nullopt;
}

std::optional<std::vector<Language>> ParseLanguageList(std::string_view list, char separator, std::string& error) {
    std::vector<Language> languages;
    while (!list.empty()) {
        size_t end = list.find(separator);
        std::string_view entry = list.substr(0, end);
        std::optional<Language> language = FindLanguage(entry);
        if (!language) {
            error = "unknown language \"" + std::string(entry) + "\"";
            return std::nullopt;
        }
        languages.push_back(*language);
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    if (languages.size() > kMostLanguages) {
        error = "at most 9 languages";
        return std::nullopt;
    }
    return languages;
}

}  // namespace emulator
