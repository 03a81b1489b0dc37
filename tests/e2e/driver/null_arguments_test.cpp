// What a host may pass where a text is expected: a null text reads as the
// nearest case the driver knows (nothing to speak, an unknown name, a
// missing file, a port that cannot be opened), and so does a settings path
// too long for any system to open.
#include <functional>
#include <string>
#include <vector>

#include "driver_fixture.h"

namespace e2e {
namespace {

using host::Entry;

const char* const kNull = nullptr;

using Library = const host::DriverLibrary&;

std::string N(int64_t value) { return std::to_string(value); }
std::string Shown(const char* text) { return text == nullptr ? "null" : "\"" + std::string(text) + "\""; }

struct ArgumentCase {
    const char* call;
    std::function<std::string(Library)> result;
    std::string expected;
};

class NullArguments : public DriverTest {};

TEST_F(NullArguments, ReadAsTheNearestKnownCase) {
    const std::string letters260(260, 'a');
    const std::string letters10000(10000, 'a');
    const ArgumentCase cases[] = {
        {"Speak(null)", [](Library d) { return N(d.Call<Entry::Speak>(kNull)); }, "0"},
        {"VoiceCommand(null)", [](Library d) { return Shown(d.Call<Entry::VoiceCommand>(kNull)); }, "\"\""},
        {"LanguageCommand(null)", [](Library d) { return Shown(d.Call<Entry::LanguageCommand>(kNull)); },
         "\"\""},
        {"GetVoicePitch(null)", [](Library d) { return N(d.Call<Entry::GetVoicePitch>(kNull)); }, "-1"},
        {"GetVoiceSpeed(null)", [](Library d) { return N(d.Call<Entry::GetVoiceSpeed>(kNull)); }, "-1"},
        {"GetVoiceVolume(null)", [](Library d) { return N(d.Call<Entry::GetVoiceVolume>(kNull)); }, "-1"},
        {"ReadSettings(null)", [](Library d) { return N(d.Call<Entry::ReadSettings>(kNull)); }, "0"},
        {"ReadSettings(260 letters)",
         [&](Library d) { return N(d.Call<Entry::ReadSettings>(letters260.c_str())); }, "0"},
        {"ReadSettings(10000 letters)",
         [&](Library d) { return N(d.Call<Entry::ReadSettings>(letters10000.c_str())); }, "0"},
    };

    // Values from a settings file, and a mark, that none of the calls may change.
    LibraryWithSettings copy("[DefaultValues]\r\nSpeed=7\r\nVoiceName=Susan\r\n");
    Reload(copy.library());
    emulator.SetRate(0);
    emulator.SetIndexReply(ScriptedReply::Withheld());
    OpenAndForget();
    driver.Speak("\x1b" "12\x1b");
    ReceiveAtLeast(5);
    Forget();
    for (const ArgumentCase& row : cases) {
        EXPECT_EQ(row.result(driver), row.expected) << row.call;
        EXPECT_EQ(driver.Call<Entry::GetSpeed>(), 7) << row.call;
        EXPECT_EQ(driver.Text<Entry::GetVoiceName>(), "Susan") << row.call;
    }
    EXPECT_EQ(Escaped(Received()), "") << "nothing goes to the synthesizer";
    EXPECT_EQ(PositionWithNothingPending(), (std::vector<int32_t>{12})) << "the last mark is kept";

    // A null port description is a port that cannot be opened.
    driver.Close();
    EXPECT_EQ(driver.Call<Entry::Open>(uint32_t{0}, kNull, uint32_t{0}, uint32_t{0}), 143);
    EXPECT_EQ(driver.Call<Entry::GetSpeed>(), 7) << "Open still read the settings";
}

}  // namespace
}  // namespace e2e
