// Switching languages: the command the host gets, and the character section
// that then decides which bytes the synthesizer receives.
#include <string>

#include "driver_fixture.h"

namespace e2e {
namespace {

using host::Entry;

const std::string kGermanSection =
    "[DefaultValues]\r\nLanguage=German\r\n"
    "[AnsiToOem German]\r\n"
    "; a few bytes the German voice wants otherwise\r\n"
    "a=b\r\n"
    "\\233=e\r\n"
    "z=\r\n"
    "Q=R\r\n";

class LanguageSelection : public DriverTest {
protected:
    LanguageSelection() : copy_(kGermanSection) {}

    void SetUp() override {
        DriverTest::SetUp();
        Reload(copy_.library());
        emulator.SetRate(0);
        OpenAndForget();
    }

    std::string SpeakAndReceive(const std::string& text) {
        Forget();
        driver.Speak(text);
        const std::string bytes = ReceiveAtLeast(text.size());
        Forget();
        return bytes;
    }

    LibraryWithSettings copy_;
};

TEST_F(LanguageSelection, TheCommandCarriesTheLanguagesPosition) {
    EXPECT_EQ(Escaped(driver.LanguageCommand("german")), Escaped("\r@=3\r" + std::string(102, ' ')));
    EXPECT_EQ(Escaped(driver.LanguageCommand("U S ENGLISH")), Escaped("\r@=1\r" + std::string(102, ' ')));
    // Names are compared whole: the default language name is not in the list.
    const char* none = driver.Call<Entry::LanguageCommand>("English");
    ASSERT_NE(none, nullptr);
    EXPECT_STREQ(none, "");
}

TEST_F(LanguageSelection, TheLanguagesSectionMapsWhatIsSpoken) {
    driver.LanguageCommand("German");
    // A byte mapped to 0 still goes out; the length stays the text's.
    EXPECT_EQ(Escaped(SpeakAndReceive("a caf\xe9 z!")), Escaped(std::string("b cbfe \0!", 9)));
    // The two control sequences bypass the table.
    driver.Call<Entry::SendUpperQ>();
    EXPECT_EQ(Escaped(ReceiveAtLeast(3)), "\\x1b=Q");
}

TEST_F(LanguageSelection, TheSameLanguageAgainReadsNothing) {
    driver.LanguageCommand("German");
    copy_.WriteSettings("[AnsiToOem German]\r\na=c\r\n");
    driver.LanguageCommand("GERMAN");
    EXPECT_EQ(SpeakAndReceive("a"), "b");
    // The table and the language survive Close and Open.
    driver.Close();
    ASSERT_EQ(driver.Open(emulator.PortDescription()), 0);
    driver.LanguageCommand("german");
    EXPECT_EQ(SpeakAndReceive("a"), "b");
    // Another language reads the file again.
    driver.LanguageCommand("UK English");
    driver.LanguageCommand("German");
    EXPECT_EQ(SpeakAndReceive("a"), "c");
}

TEST_F(LanguageSelection, ALanguageWithoutASectionGetsTheBaseMapping) {
    driver.LanguageCommand("German");
    driver.LanguageCommand("UK English");
    EXPECT_EQ(Escaped(SpeakAndReceive("a caf\xe9 z")), Escaped("a caf\x82 z"));
}

}  // namespace
}  // namespace e2e
