// The device's languages as Windows' language identifiers and back.
#include <gtest/gtest.h>

#include "sapi_voice/language_ids.h"

namespace {

using host::sapi_voice::DeviceLanguageForId;
using host::sapi_voice::LanguageAttribute;
using host::sapi_voice::LanguageIdFor;

const std::vector<std::string> kFactory = {"U S English", "UK English", "German"};

TEST(LanguageIds, TheTokensAttributeListsTheDevicesLanguagesInHexadecimal) {
    EXPECT_EQ(LanguageAttribute(kFactory), "409;809;407");
    // Unknown names and repeats left out; order kept.
    EXPECT_EQ(LanguageAttribute({"French", "Klingon", "Castillian Spanish", "French"}), "40C;C0A");
    EXPECT_EQ(LanguageAttribute({}), "");
    EXPECT_EQ(LanguageIdFor("Welsh"), 0x452);
    EXPECT_EQ(LanguageIdFor("Latin American Spanish"), 0x580A);
    EXPECT_EQ(LanguageIdFor("Nothing"), std::nullopt);
}

TEST(LanguageIds, AnIdentifierChoosesTheDevicesLanguageExactlyElseByItsPrimaryLanguage) {
    struct Case {
        uint16_t id;
        std::vector<std::string> available;
        std::optional<std::string> language;
    };
    const Case cases[] = {
        {0x409, kFactory, "U S English"},
        {0x809, kFactory, "UK English"},
        {0x407, kFactory, "German"},
        {0xC07, kFactory, "German"},        // Austrian German: the device's German
        {0xC09, kFactory, "U S English"},   // Australian English: the first English there is
        {0x809, {"U S English"}, "U S English"},
        {0x40C, kFactory, std::nullopt},    // French: the device has none
        {0, kFactory, std::nullopt},
        {0x416, {"Portuguese", "Brazilian Portuguese"}, "Brazilian Portuguese"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeviceLanguageForId(c.id, c.available), c.language) << std::hex << c.id;
    }
}

}  // namespace
