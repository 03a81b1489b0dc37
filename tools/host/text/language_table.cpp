/*
 * Translates between language tags and the driver's own language names by linear searches of one
 * constant table, whose row order settles every tie. Tags are first brought to the table's
 * lower-case, hyphenated form, and a device language is offered only if the caller's list of
 * available names has it. FindDeviceLanguage tries its argument as a name before treating it as a
 * tag.
 */
#include "text/language_table.h"

#include <algorithm>

#include "text/ascii_case.h"

namespace host {

namespace {

struct LanguageRow {
    std::string_view tag;   // lower case
    std::string_view name;  // exactly as the driver names the device's language
};

// Where a primary tag has several rows, the first one available wins; the
// first row of a name gives its tag.
constexpr LanguageRow kLanguages[] = {
    {"en-us", "U S English"},
    {"en-gb", "UK English"},
    {"cy", "Welsh"},
    {"de", "German"},
    {"fr", "French"},
    {"es-es", "Castillian Spanish"},
    {"es-419", "Latin American Spanish"},
    {"es-mx", "Latin American Spanish"},
    {"ca", "Catalan"},
    {"it", "Italian"},
    {"pt-pt", "Portuguese"},
    {"pt-br", "Brazilian Portuguese"},
    {"nl", "Dutch"},
    {"da", "Danish"},
    {"sv", "Swedish"},
    {"no", "Norwegan"},
    {"nb", "Norwegan"},
    {"nn", "Norwegan"},
    {"fi", "Finnish"},
    {"is", "Icelandic"},
    {"ga", "Irish"},
    {"mt", "Maltese (codepage 853)"},
    {"el", "Greek"},
    {"ru", "Russian (codepage 866)"},
    {"ru", "Russian (codepage 855)"},
    {"bg", "Bulgarian"},
    {"cs", "Czech (codepage 852)"},
    {"cs", "Czech (codepage 895)"},
    {"sk", "Slovak (codepage 852)"},
    {"sk", "Slovak (codepage 865)"},
    {"pl", "Polish"},
    {"hu", "Hungarian"},
    {"ro", "Romanian"},
    {"sr", "Serbo-Croat (codepage 852)"},
    {"hr", "Croatian (codepage 437)"},
    {"hr", "Serbo-Croat (codepage 852)"},
    {"bs", "Serbo-Croat (codepage 852)"},
    {"sl", "Slovene"},
    {"lt", "Lithuanian"},
    {"lv", "Latvian"},
    {"et", "Estonian"},
    {"tr", "Turkish (codepage 853)"},
    {"ar", "Arabic"},
    {"he", "Hebrew"},
    {"fa", "Iranian"},
    {"ms", "Malay"},
    {"id", "Indonesian"},
    {"mi", "Maori"},
    {"sw", "Swahili"},
    {"ja", "Japanese (Roma-ji or Hepburn)"},
    {"zh", "Chinese (???]"},
};

// Without a hyphen, find gives npos and substr keeps the whole tag, so "de" is its own primary
// tag.
std::string_view Primary(std::string_view tag) { return tag.substr(0, tag.find('-')); }

}  // namespace

std::string NormalisedLanguageTag(std::string_view tag) {
    // The locale's tail goes first: "pt_BR.UTF-8" is cut to "pt_BR", lowered to "pt_br", and ends
    // as "pt-br".
    std::string normal = LowercaseAscii(tag.substr(0, tag.find_first_of(".@")));
    std::replace(normal.begin(), normal.end(), '_', '-');
    return normal;
}

std::optional<std::string> DeviceLanguageFor(std::string_view tag, const std::vector<std::string>& available) {
    const std::string wanted = NormalisedLanguageTag(tag);
    const auto isAvailable = [&](const LanguageRow& row) {
        // This comparison is exact, case included, so the table's spellings must stay as the
        // driver has them.
        return std::find(available.begin(), available.end(), row.name) != available.end();
    };
    for (const LanguageRow& row : kLanguages) {
        if (row.tag == wanted && isAvailable(row)) return std::string(row.name);
    }
    // Reached when no exact row is available. "de-at" has no row and falls to "de"; plain "es"
    // takes "es-es" if that is available, else "es-419". A regional tag can also get another
    // region's language.
    for (const LanguageRow& row : kLanguages) {
        if (Primary(row.tag) == Primary(wanted) && isAvailable(row)) return std::string(row.name);
    }
    return std::nullopt;
}

std::string TagForDeviceLanguage(std::string_view name) {
    for (const LanguageRow& row : kLanguages) {
        if (row.name != name) continue;
        std::string tag(row.tag);
        // Region subtags are written in capitals: en-US, pt-BR.
        for (size_t i = tag.find('-'); i != std::string::npos && i < tag.size(); ++i) {
            // The scan starts at the hyphen, which is no letter and stays, as do the digits of
            // "es-419". A tag without a hyphen starts at npos and skips the loop.
            if (tag[i] >= 'a' && tag[i] <= 'z') tag[i] = static_cast<char>(tag[i] - 'a' + 'A');
        }
        return tag;
    }
    return std::string();
}

std::optional<std::string> FindDeviceLanguage(std::string_view nameOrTag, const std::vector<std::string>& available) {
    for (const std::string& name : available) {
        if (EqualsIgnoringCase(name, nameOrTag)) return name;
    }
    return DeviceLanguageFor(nameOrTag, available);
}

}  // namespace host
