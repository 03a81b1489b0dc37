/*
 * Translates between the device's language names and Windows language identifiers, through one
 * table of tags. LanguageIdFor goes from device to Windows, DeviceLanguageForId goes back, and
 * LanguageAttribute builds a list of identifiers from the first. The order of the table's rows
 * matters, since each search takes the first row that fits.
 */
#include "sapi_voice/language_ids.h"

#include <algorithm>
#include <cstdio>

#include "text/language_table.h"

namespace host::sapi_voice {

namespace {

struct TagId {
    std::string_view tag;  // as language_table.h writes a device language's tag
    uint16_t id;
};

// Windows' identifier for each tag the device's languages have. Where a
// language has several, the one Windows takes for the bare language.
constexpr TagId kIds[] = {
    {"en-US", 0x0409}, {"en-GB", 0x0809}, {"cy", 0x0452},     {"de", 0x0407},    {"fr", 0x040C},
    {"es-ES", 0x0C0A}, {"es-419", 0x580A}, {"es-MX", 0x080A}, {"ca", 0x0403},    {"it", 0x0410},
    {"pt-PT", 0x0816}, {"pt-BR", 0x0416}, {"nl", 0x0413},     {"da", 0x0406},    {"sv", 0x041D},
    {"no", 0x0414},    {"nb", 0x0414},    {"nn", 0x0814},     {"fi", 0x040B},    {"is", 0x040F},
    {"ga", 0x083C},    {"mt", 0x043A},    {"el", 0x0408},     {"ru", 0x0419},    {"bg", 0x0402},
    {"cs", 0x0405},    {"sk", 0x041B},    {"pl", 0x0415},     {"hu", 0x040E},    {"ro", 0x0418},
    {"sr", 0x081A},    {"hr", 0x041A},    {"bs", 0x141A},     {"sl", 0x0424},    {"lt", 0x0427},
    {"lv", 0x0426},    {"et", 0x0425},    {"tr", 0x041F},     {"ar", 0x0401},    {"he", 0x040D},
    {"fa", 0x0429},    {"ms", 0x043E},    {"id", 0x0421},     {"mi", 0x0481},    {"sw", 0x0441},
    {"ja", 0x0411},    {"zh", 0x0804},
};

// The primary language: the low ten bits.
constexpr uint16_t Primary(uint16_t id) { return id & 0x3FF; }

}  // namespace

std::optional<uint16_t> LanguageIdFor(std::string_view deviceLanguage) {
    const std::string tag = TagForDeviceLanguage(deviceLanguage);
    // A tag without a row gives no identifier, and LanguageAttribute then leaves that language
    // out.
    for (const TagId& row : kIds) {
        if (row.tag == tag) return row.id;
    }
    return std::nullopt;
}

std::optional<std::string> DeviceLanguageForId(uint16_t languageId, const std::vector<std::string>& available) {
    if (languageId == 0) return std::nullopt;
    // The search goes on after a matching row whose language is not available, because rows can
    // share an identifier: 0x0414 tries "no" and then "nb".
    for (const TagId& row : kIds) {
        if (row.id != languageId) continue;
        if (auto language = DeviceLanguageFor(row.tag, available)) return language;
    }
    // Falls back to another region of the same language. Austrian German, 0x0C07, has no row, but
    // its low ten bits are 0x007, as are those of 0x0407, so "de" is tried. Serbian, Croatian and
    // Bosnian all share 0x01A, so there the row order decides.
    for (const TagId& row : kIds) {
        if (Primary(row.id) != Primary(languageId)) continue;
        if (auto language = DeviceLanguageFor(row.tag, available)) return language;
    }
    return std::nullopt;
}

std::string LanguageAttribute(const std::vector<std::string>& deviceLanguages) {
    std::vector<uint16_t> ids;
    for (const std::string& language : deviceLanguages) {
        const std::optional<uint16_t> id = LanguageIdFor(language);
        // Keeps the order of the device's languages and drops repeats, which arise when two of
        // them lead to the same identifier.
        if (id && std::find(ids.begin(), ids.end(), *id) == ids.end()) ids.push_back(*id);
    }
    std::string attribute;
    for (const uint16_t id : ids) {
        // Sixteen bits need at most four hex digits and the terminator.
        char hex[8];
        // No prefix and no leading zeros: 0x0409 and 0x0809 become "409;809".
        std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(id));
        if (!attribute.empty()) attribute += ';';
        attribute += hex;
    }
    return attribute;
}

}  // namespace host::sapi_voice
