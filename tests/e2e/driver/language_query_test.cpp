// The synthesizer's language reply, case by case: which replies the driver
// accepts and the list it makes of them.
#include <cctype>
#include <string>
#include <vector>

#include "driver_fixture.h"

namespace e2e {
namespace {

using host::Entry;

// "L", the record count, a byte, the record length, a byte, the records
// padded to that length, and the final carriage return.
std::string Reply(char count, char length, const std::vector<std::string>& codes, const std::string& end = "\r") {
    const int recordLength = length <= '9' ? length - '0' : length - 'A' + 10;
    std::string reply = std::string("L") + count + ' ' + length + ' ';
    for (const std::string& code : codes) reply += code + std::string(recordLength - code.size(), ' ');
    return reply + end;
}

struct LanguageCase {
    const char* what;
    std::string reply;
    int32_t result;
    std::vector<std::string> languages;
};

const std::string kUk = "UK English";
const std::string kUs = "U S English";

const LanguageCase kCases[] = {
    {"18 bytes", Reply('1', 'C', {"00044"}), 0, {kUk}},
    {"17 bytes", Reply('1', 'B', {"00044"}), 148, {}},
    {"no records announced", Reply('0', 'C', {"00044"}), 148, {}},
    {"record length 0", std::string("L1 0 ") + "00044xxxxxxx\r", 148, {}},
    {"record length G", std::string("L1 G ") + "00044xxxxxxx\r", 148, {}},
    {"record length blank", std::string("L1   ") + "00044xxxxxxx\r", 148, {}},
    {"first byte not L", std::string("X1 C ") + "00044       \r", 148, {}},
    {"count not a digit", std::string("LA C ") + "00044       \r", 148, {}},
    {"ends in CR LF", Reply('1', 'C', {"00044"}, "\r\n"), 148, {}},
    {"first code 0", Reply('2', '6', {"00000", "00044", "00001"}), 0, {}},
    {"unknown first code", Reply('2', '6', {"00002", "00044", "00001"}), 0, {}},
    {"unknown code ends the walk", Reply('3', '6', {"00001", "00002", "00044"}), 0, {kUs}},
    {"first code again ends the walk", Reply('3', '6', {"00001", "00044", "00001"}), 0, {kUs, kUk}},
    {"a code twice that is not the first", Reply('3', '6', {"00001", "00044", "00044"}), 0, {kUs, kUk, kUk}},
    {"the first code twice", Reply('2', '9', {"00044", "00044"}), 0, {kUk}},
    {"codes 7 and 7095 share a name", Reply('2', '9', {"00007", "07095"}), 0,
     {"Russian (codepage 855)", "Russian (codepage 855)"}},
    {"codes with blanks and a sign", Reply('2', '9', {"   49", "+0033"}), 0, {"German", "French"}},
    {"more records announced than sent", Reply('5', '9', {"00049", "00033"}), 0, {"German", "French"}},
    {"lowercase record length", std::string("L1 c ") + "00049       \r", 0, {"German"}},
};

class LanguageQuery : public DriverTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageQuery, ReplyGivesResultAndList) {
    const LanguageCase& row = GetParam();
    OpenAndForget();
    emulator.SetLanguageReply(ScriptedReply::Bytes(row.reply));
    EXPECT_EQ(driver.Call<Entry::QueryLanguages>(), row.result) << Escaped(row.reply);
    EXPECT_EQ(driver.Languages(), row.languages) << Escaped(row.reply);
    EXPECT_EQ(Escaped(Received()), Escaped(std::string("@L\r\0", 4)));
}

INSTANTIATE_TEST_SUITE_P(Replies, LanguageQuery, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c != '\0'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

TEST_F(DriverTest, NoLanguagesBeforeOpen) {
    EXPECT_TRUE(driver.Languages().empty());
    EXPECT_EQ(driver.LanguageCommand("German"), "");
}

}  // namespace
}  // namespace e2e
