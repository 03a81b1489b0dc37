#include "replies.h"

#include <gtest/gtest.h>

#include "language_codes.h"

namespace emulator {
namespace {

TEST(IndexReply, CountGoesLowDigitFirst) {
    const std::pair<int, std::string> cases[] = {
        {0, "I00\r"}, {3, "I30\r"}, {0x2A, "IA2\r"}, {0x10, "I01\r"}, {255, "IFF\r"}, {300, "IFF\r"}};
    for (const auto& [pending, reply] : cases) EXPECT_EQ(IndexReply(pending), reply) << pending;
}

std::vector<Language> Languages(const char* list) {
    std::string error;
    auto languages = ParseLanguageList(list, ',', error);
    EXPECT_TRUE(languages) << error;
    return languages.value_or(std::vector<Language>{});
}

TEST(LanguageReply, AnnouncesTheLanguagesInOrder) {
    EXPECT_EQ(LanguageReply(Languages("U S English,UK English,German")),
              "L3,C,00001U S Eng00044UK Engl00049German \r");
}

// The driver's checks: "L", a count digit, a record length hex digit, five-
// digit codes at the start of each record with the byte after them still in
// the record, a final carriage return and at least 18 bytes.
TEST(LanguageReply, HasTheFormTheDriverChecks) {
    for (const char* list : {"Welsh", "German,Welsh", "1,7,1007,20,30,31,33,34,10034"}) {
        std::vector<Language> languages = Languages(list);
        std::string reply = LanguageReply(languages);
        ASSERT_GE(reply.size(), 18u) << list;
        EXPECT_EQ(reply[0], 'L');
        EXPECT_EQ(reply[1] - '0', static_cast<int>(languages.size()));
        size_t recordLength = std::stoul(reply.substr(3, 1), nullptr, 16);
        EXPECT_GE(recordLength, 6u);
        EXPECT_EQ(reply.size(), 5 + languages.size() * recordLength + 1) << list;
        EXPECT_EQ(reply.back(), '\r');
        for (size_t i = 0; i < languages.size(); ++i) {
            EXPECT_EQ(std::stoi(reply.substr(5 + i * recordLength, 5)), languages[i].code) << list;
        }
    }
}

TEST(LanguageList, NamesCodesAndMistakes) {
    std::string error;
    auto languages = ParseLanguageList("german|7095|12345|Russian (codepage 855)", '|', error);
    ASSERT_TRUE(languages) << error;
    ASSERT_EQ(languages->size(), 4u);
    EXPECT_EQ((*languages)[0].code, 49);
    EXPECT_EQ((*languages)[0].name, "German");
    EXPECT_EQ((*languages)[1].name, "Russian (codepage 855)");
    EXPECT_EQ((*languages)[2].code, 12345);  // a code the driver does not know
    EXPECT_EQ((*languages)[3].code, 7);      // the first of the two codes of that name

    EXPECT_FALSE(ParseLanguageList("German,Klingon", ',', error));
    EXPECT_NE(error.find("Klingon"), std::string::npos);
    EXPECT_FALSE(ParseLanguageList("1,1,1,1,1,1,1,1,1,1", ',', error));
    EXPECT_TRUE(ParseLanguageList("", ',', error)->empty());
}

TEST(ReplyScript, ParsesTheThreeForms) {
    EXPECT_EQ(ReplyScript::Parse("auto")->Choose("x"), "x");
    EXPECT_FALSE(ReplyScript::Parse("none")->Choose("x"));
    EXPECT_EQ(ReplyScript::Parse("49330d")->Choose("x"), "I3\r");
    EXPECT_EQ(ReplyScript::Parse("")->Choose("x"), "");
    for (const char* bad : {"I3", "4", "auto2", "0g"}) EXPECT_FALSE(ReplyScript::Parse(bad)) << bad;
}

}  // namespace
}  // namespace emulator
