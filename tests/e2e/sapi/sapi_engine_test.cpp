// The SAPI 5 engine as SAPI drives it: made from the registered token's
// class and given the token, then Speak with a site of the test's that
// records the audio and the events and answers GetActions; the device is
// the emulator on a COM port. The voice is registered by the fixture test
// before these run (regsvr32), and the port is the per-user setting.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "emulator_client.h"
#include "recording_site.h"
#include "sapi_stand_in.h"
#include "sapi_voice/voice_registry.h"

namespace {

using sapi_test::FragmentList;
using sapi_test::FragmentSource;
using sapi_test::RecordedEvent;
using sapi_test::RecordingSite;
using sapi_test::Reference;

// What Speak must return when the line drops in mid-speech.
constexpr HRESULT kDeviceGone = HRESULT_FROM_WIN32(ERROR_DEVICE_NOT_CONNECTED);

FragmentSource Text(std::wstring text) { return {sapi::SPVA_Speak, std::move(text)}; }
FragmentSource Of(sapi::SPVACTIONS action, std::wstring text) { return {action, std::move(text)}; }

// SAPI queues events by their audio offset: they must come in order, at
// offsets that never go back and that the audio written has reached.
void ExpectEventsInOrder(const RecordingSite& site) {
    // The limit is the total written by the end of Speak, not the count when each event came.
    // Equal offsets pass, since several events may fall at one place in the audio.
    for (size_t i = 0; i < site.events.size(); ++i) {
        EXPECT_LE(site.events[i].offset, site.written) << "event " << i;
        if (i > 0) {
            EXPECT_GE(site.events[i].offset, site.events[i - 1].offset) << "event " << i;
        }
    }
}

// Cuts each character to one byte, so it suits only the ASCII text these tests compare and print.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// COM for a test without the fixture. Declare it before any Reference: locals are destroyed in
// reverse order, so the interfaces are released while COM is still up.
struct ComApartment {
    ComApartment() { EXPECT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
    ~ComApartment() { CoUninitialize(); }
};

// Gives each test a reset emulator, the voice's token and one engine made from it. A test asks for
// a second engine with NewEngine when it needs two voices at once.
class SapiVoice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        emulator_.Reset();
        // Stored before an engine is made, so that whenever the engine reads the setting it finds
        // this emulator's port.
        ASSERT_TRUE(host::sapi_voice::StorePort(emulator_.PortDescription()).ok());
        token_ = sapi_test::VoiceToken();
        ASSERT_TRUE(token_) << "SAPI's token object could not take the voice's key";
        engine_ = NewEngine();
        ASSERT_TRUE(engine_);
        // Speak passes this same format back, so the engine is asked for the audio it offered
        // itself.
        format_ = sapi_test::OutputFormat(*engine_.get());
    }

    void TearDown() override {
        // The members outlive TearDown. Left to their destructors, they would release their
        // interfaces after CoUninitialize.
        engine_ = Reference<sapi::ISpTTSEngine>();
        token_ = Reference<ISpObjectToken>();
        CoUninitialize();
    }

    // Gives an empty reference on failure, with the HRESULT in the message; a caller that goes on
    // to use the engine must check it first.
    Reference<sapi::ISpTTSEngine> NewEngine() {
        HRESULT failure = S_OK;
        Reference<sapi::ISpTTSEngine> engine = sapi_test::CreateEngine(token_.get(), failure);
        EXPECT_TRUE(engine) << std::hex << failure;
        return engine;
    }

    // Speaks with the fixture's engine unless another is given. The fragments and the site are
    // lent by pointer, so both must live until the call returns.
    HRESULT Speak(const FragmentList& fragments, RecordingSite& site, sapi::ISpTTSEngine* engine = nullptr) {
        return (engine != nullptr ? engine : engine_.get())
            ->Speak(0, sapi::SPDFID_WaveFormatEx, &format_, fragments.first(), &site);
    }

    e2e::EmulatorClient emulator_;
    Reference<ISpObjectToken> token_;
    Reference<sapi::ISpTTSEngine> engine_;
    WAVEFORMATEX format_{};
};

TEST(SapiRegistration, TheTokenNamesTheEngineAndItsAttributes) {
    EXPECT_EQ(sapi_test::RegistryText(L"", L""), L"TALVERN");
    EXPECT_EQ(sapi_test::RegistryText(L"", L"CLSID"), L"{9C8496CB-B7F1-4B92-BA2B-E5A59C439CCF}");
    const std::pair<const wchar_t*, const wchar_t*> attributes[] = {
        {L"Name", L"TALVERN"}, {L"Gender", L"Male"}, {L"Age", L"Adult"}, {L"Vendor", L"talvern"}};
    for (const auto& [name, value] : attributes) {
        EXPECT_EQ(sapi_test::RegistryText(L"Attributes", name), value) << Narrow(name);
    }
    // The port command may have rewritten the languages from the emulator's.
    EXPECT_TRUE(std::regex_match(Narrow(sapi_test::RegistryText(L"Attributes", L"Language")),
                                 std::regex("[0-9A-F]{3,4}(;[0-9A-F]{3,4})*")));
    wchar_t server[MAX_PATH];
    // RegGetValueW takes and returns this size in bytes, not in characters.
    DWORD size = sizeof server;
    // Built from the class the token names, so this also proves that the token leads to a
    // registered server.
    const std::wstring key = L"Software\\Classes\\CLSID\\" + sapi_test::RegistryText(L"", L"CLSID") + L"\\InprocServer32";
    ASSERT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, server, &size),
              ERROR_SUCCESS);
    // Only the file name is checked, as the DLL may be registered from any folder.
    EXPECT_TRUE(std::regex_search(Narrow(server), std::regex("\\\\talvern_sapi\\.dll$"))) << Narrow(server);
}

// Needs no device: scripts/test-zip runs it on the zip's DLLs too.
TEST(SapiRegistration, TheEngineMadeFromTheTokensClassKeepsItAndOffersPcm) {
    const ComApartment apartment;
    Reference<ISpObjectToken> token = sapi_test::VoiceToken();
    ASSERT_TRUE(token) << "SAPI's token object could not take the voice's key";
    HRESULT failure = S_OK;
    Reference<sapi::ISpTTSEngine> engine = sapi_test::CreateEngine(token.get(), failure);
    ASSERT_TRUE(engine) << std::hex << failure;
    Reference<ISpObjectWithToken> withToken;
    ASSERT_EQ(engine->QueryInterface(__uuidof(ISpObjectWithToken), reinterpret_cast<void**>(withToken.out())), S_OK);
    Reference<ISpObjectToken> given;
    ASSERT_EQ(withToken->GetObjectToken(given.out()), S_OK);
    // The engine must give back the very token it was made with, not another object for the same
    // key.
    EXPECT_EQ(given.get(), token.get());

    const WAVEFORMATEX offered = sapi_test::OutputFormat(*engine.get());
    EXPECT_EQ(offered.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(offered.nSamplesPerSec, 16000u);
    EXPECT_EQ(offered.wBitsPerSample, 16);
    EXPECT_EQ(offered.nChannels, 1);
    struct Case {
        WAVEFORMATEX asked;
        DWORD samplesPerSec;
    };
    // The fields are tag, channels, samples and bytes per second, block size, bits and extra size.
    // One 8-bit channel at 22050 Hz gives 22050 bytes per second; 4 bytes at 44100 Hz give 176400.
    const Case cases[] = {
        {{WAVE_FORMAT_PCM, 1, 22050, 22050, 1, 8, 0}, 22050},  // PCM: as asked
        {{3, 1, 44100, 176400, 4, 32, 0}, 16000},              // floating point: the engine's own
    };
    for (const Case& c : cases) {
        GUID id{};
        WAVEFORMATEX* offered = nullptr;
        ASSERT_EQ(engine->GetOutputFormat(&sapi::SPDFID_WaveFormatEx, &c.asked, &id, &offered), S_OK);
        EXPECT_EQ(id, sapi::SPDFID_WaveFormatEx);
        EXPECT_EQ(offered->wFormatTag, WAVE_FORMAT_PCM);
        EXPECT_EQ(offered->nSamplesPerSec, c.samplesPerSec);
        // COM's rule for memory handed out by a call: the caller frees it with the task allocator.
        CoTaskMemFree(offered);
    }
}

// Interest is set to all three kinds first, then to bookmarks alone, with the same fragments
// spoken twice by one engine.
TEST_F(SapiVoice, EventsFollowTheDeviceInOrderAtGrowingOffsets) {
    const FragmentList fragments({Text(L"Hello there. "), Of(sapi::SPVA_Bookmark, L"7"), Text(L"How are you?")});
    RecordingSite site;
    site.interest = RecordingSite::AllEvents();
    ASSERT_EQ(Speak(fragments, site), S_OK);

    struct Expected {
        SPEVENTENUM id;
        WPARAM wParam;  // length; a bookmark's number
        LPARAM lParam;  // where in the input
    };
    // Positions count through all the fragments' text. "Hello there. " takes 0 to 12 and the
    // bookmark's "7" takes 13, so "How" starts at 14, "are" at 18 and "you?" at 22. A word's
    // length includes its punctuation: "there." is 6. The bookmark's lParam is 0 because the site
    // clears it after copying the name.
    const Expected expected[] = {
        {SPEI_SENTENCE_BOUNDARY, 12, 0}, {SPEI_WORD_BOUNDARY, 5, 0},  {SPEI_WORD_BOUNDARY, 6, 6},
        {SPEI_TTS_BOOKMARK, 7, 0},       {SPEI_SENTENCE_BOUNDARY, 12, 14}, {SPEI_WORD_BOUNDARY, 3, 14},
        {SPEI_WORD_BOUNDARY, 3, 18},     {SPEI_WORD_BOUNDARY, 4, 22},
    };
    // Must stop the test on a mismatch, since the loop below indexes both lists by the same
    // number.
    ASSERT_EQ(site.events.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(site.events[i].id, expected[i].id) << "event " << i;
        EXPECT_EQ(site.events[i].wParam, expected[i].wParam) << "event " << i;
        EXPECT_EQ(site.events[i].lParam, expected[i].lParam) << "event " << i;
    }
    EXPECT_EQ(site.events[3].bookmark, L"7");
    ExpectEventsInOrder(site);
    // Without this, a silent engine that put every event at offset 0 would pass the order check.
    EXPECT_GT(site.written, 0u);
    EXPECT_NE(emulator_.Spoken().find("How are you?"), std::string::npos) << emulator_.Spoken();
    // Asked at once, without waiting: Speak may return only when the device has finished.
    EXPECT_TRUE(emulator_.Idle());

    // Only what the application asked for.
    RecordingSite bookmarksOnly;
    bookmarksOnly.interest = 1ull << SPEI_TTS_BOOKMARK;
    ASSERT_EQ(Speak(fragments, bookmarksOnly), S_OK);
    ASSERT_EQ(bookmarksOnly.events.size(), 1u);
    EXPECT_EQ(bookmarksOnly.events[0].bookmark, L"7");
}

TEST_F(SapiVoice, SpelledTextSilencesAndEachFragmentsStateAndLanguageReachTheDevice) {
    FragmentSource slow = Text(L"slow words. ");
    // The lowest rate, which must reach the device as @W1.
    slow.rate = -10;
    FragmentSource quiet = Text(L"quiet words. ");
    quiet.volume = 0;
    FragmentSource silence = Of(sapi::SPVA_Silence, L"");
    silence.silenceMs = 300;
    FragmentSource german = Text(L"Guten Tag. ");
    german.language = 0xC07;  // Austrian German: the device's German, third in its list
    const FragmentList fragments(
        {Text(L"Start here. "), Of(sapi::SPVA_SpellOut, L"abc"), silence, slow, quiet, german});
    RecordingSite site;
    ASSERT_EQ(Speak(fragments, site), S_OK);
    const std::string received = emulator_.Received();
    // The words as the device got them (a mark may stand between two).
    const size_t start = received.find("Start");
    const size_t spelled = received.find("a b c");  // one by one
    const size_t slowText = received.find("slow");
    const size_t quietText = received.find("quiet");
    // Checked before the rest, because the substr calls below need real positions.
    ASSERT_NE(quietText, std::string::npos) << received;
    EXPECT_NE(spelled, std::string::npos) << received;
    EXPECT_LT(start, spelled);
    EXPECT_LT(spelled, slowText);
    // Searches backwards from "slow", so the rate command must stand before the words it applies
    // to.
    EXPECT_NE(received.rfind(" @W1 ", slowText), std::string::npos) << received;
    EXPECT_NE(received.substr(slowText, quietText - slowText).find(" @A0 "), std::string::npos) << received;
    // The first @W1 before "slow" is also the last: the slow rate is sent once there, and not
    // already for the fragments ahead of it.
    EXPECT_EQ(received.substr(0, slowText).find(" @W1 "), received.rfind(" @W1 ", slowText));
    const size_t germanText = received.find("Guten");
    ASSERT_NE(germanText, std::string::npos) << received;
    // The language command must come after the quiet words, or those would be spoken as German
    // too.
    EXPECT_NE(received.substr(quietText, germanText - quietText).find("\r@=3\r"), std::string::npos) << received;
}

TEST_F(SapiVoice, RateAndVolumeChangesReachTheClausesThatFollow) {
    // At real speed the change, asked for at the first sentence's start,
    // comes well before the device reaches that sentence's last word.
    emulator_.SetRate(1);
    const FragmentList fragments({Text(L"One two three four five six. Seven eight. Nine ten.")});
    RecordingSite site;
    site.interest = 1ull << SPEI_SENTENCE_BOUNDARY;
    bool told = false;
    site.script = [&](RecordingSite& s) -> DWORD {
        // Only sentence events are asked for, so the first event means that the first sentence has
        // begun. The flag keeps the change to a single answer.
        if (told || s.events.empty()) return sapi::SPVES_CONTINUE;
        told = true;
        // The new values must be in place before the flags are returned, as the engine then
        // fetches them through GetRate and GetVolume.
        s.rate = 10;
        s.volume = 0;
        return sapi::SPVES_RATE | sapi::SPVES_VOLUME;
    };
    ASSERT_EQ(Speak(fragments, site), S_OK);
    // If the script had not found its moment, the checks below would say nothing about a change.
    ASSERT_TRUE(told);
    const std::string received = emulator_.Received();
    const size_t first = received.find("One two");
    const size_t last = received.find("Nine");
    ASSERT_NE(last, std::string::npos) << received;
    // The commands may stand before the second or the third sentence: text already sent when the
    // change came is allowed to keep the old rate.
    const std::string between = received.substr(first, last - first);
    EXPECT_NE(between.find(" @W9 "), std::string::npos) << received;
    EXPECT_NE(between.find(" @A0 "), std::string::npos) << received;
    // Shows that the fast rate came from the change and was not there from the start.
    EXPECT_EQ(received.substr(0, first).find(" @W9 "), std::string::npos) << received;
}

TEST_F(SapiVoice, AnAbortStopsTheDeviceAndSpeakReturns) {
    emulator_.SetRate(1);
    const FragmentList fragments({Text(L"This sentence goes on for a good while, with many words in it. "
                                       L"So does this one, and it should never be heard at all. The very end.")});
    RecordingSite site;
    site.interest = 1ull << SPEI_WORD_BOUNDARY;
    site.script = [](RecordingSite& s) -> DWORD {
        // Events are only added, so once two words have come each later call answers abort as
        // well.
        return s.events.size() >= 2 ? sapi::SPVES_ABORT : sapi::SPVES_CONTINUE;
    };
    // An abort is the application's wish, so Speak reports success and not an error.
    ASSERT_EQ(Speak(fragments, site), S_OK);
    const std::string received = emulator_.Received();
    // The control character 0x18 is the stop command the device must get.
    EXPECT_NE(received.find('\x18'), std::string::npos) << "no stop reached the device";
    EXPECT_TRUE(emulator_.WaitIdle(2000));
    // The letters "end" occur only in the last sentence, so finding them would mean that the
    // device spoke on past the abort.
    EXPECT_EQ(emulator_.Spoken().find("end"), std::string::npos) << emulator_.Spoken();
    ExpectEventsInOrder(site);
}

TEST_F(SapiVoice, ASkipGoesOnAtTheSentenceAsked) {
    const std::wstring text = L"Alpha bravo charlie delta echo foxtrot golf hotel. India juliet kilo. Mike oscar papa.";
    struct Case {
        long skip;
        long completed;
        bool secondSpoken;
    };
    // Both skips are asked for in the first of three sentences. Skipping 1 goes on at "India" and
    // reports 1. Skipping 5 runs out of text after 3, so 3 is reported and nothing more is spoken.
    const Case cases[] = {{1, 1, true}, {5, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("skip " + std::to_string(c.skip));
        // The second case checks that "India" was not spoken, so what the first case left in the
        // emulator must be gone.
        emulator_.Reset();
        emulator_.SetRate(1);
        const FragmentList fragments({Text(text)});
        RecordingSite site;
        site.interest = (1ull << SPEI_WORD_BOUNDARY) | (1ull << SPEI_SENTENCE_BOUNDARY);
        bool asked = false;
        site.script = [&](RecordingSite& s) -> DWORD {
            // Waits for a word and not just the sentence event, so that the skip comes while the
            // first sentence is being spoken.
            if (asked || s.Of(SPEI_WORD_BOUNDARY).empty()) return sapi::SPVES_CONTINUE;
            asked = true;
            s.skip = c.skip;
            return sapi::SPVES_SKIP;
        };
        ASSERT_EQ(Speak(fragments, site), S_OK);
        // Compares the whole list, so a skip reported twice fails too.
        EXPECT_EQ(site.completedSkips, std::vector<long>{c.completed});
        const std::string spoken = emulator_.Spoken();
        // The last word of the first sentence: the skip must cut that sentence short, not wait for
        // its end.
        EXPECT_EQ(spoken.find("hotel"), std::string::npos) << spoken;
        EXPECT_EQ(spoken.find("India") != std::string::npos, c.secondSpoken) << spoken;
        ExpectEventsInOrder(site);
    }
}

TEST_F(SapiVoice, ADeviceThatIsGoneGivesAClearFailureNotAHang) {
    const FragmentList fragments({Text(L"Are you there? Say something, anything at all, while I wait.")});
    RecordingSite first;
    // Shows that the port works and lets the engine use it, so the failures below come from the
    // hangup.
    ASSERT_EQ(Speak(fragments, first), S_OK);

    // Gone while speaking.
    emulator_.SetRate(1);
    RecordingSite during;
    during.interest = 1ull << SPEI_WORD_BOUNDARY;
    bool gone = false;
    during.script = [&](RecordingSite& s) -> DWORD {
        // Hangs up once, from inside the engine's own GetActions call, after the first word event.
        if (!gone && !s.events.empty()) {
            gone = true;
            emulator_.Hangup();
        }
        // The script goes on answering continue, so the engine has to notice the loss by itself.
        return sapi::SPVES_CONTINUE;
    };
    EXPECT_EQ(Speak(fragments, during), kDeviceGone);

    // Gone before the next Speak.
    RecordingSite after;
    // Any failure code will do here; only a loss in mid-speech must give the exact one.
    EXPECT_TRUE(FAILED(Speak(fragments, after)));
}

TEST_F(SapiVoice, ASecondVoiceWhileTheFirstHoldsTheDeviceIsToldItIsBusy) {
    const FragmentList fragments({Text(L"Mine.")});
    RecordingSite site;
    // The first engine keeps the device after its Speak returns, for as long as the fixture holds
    // a reference to it.
    ASSERT_EQ(Speak(fragments, site), S_OK);
    Reference<sapi::ISpTTSEngine> second = NewEngine();
    ASSERT_TRUE(second);
    RecordingSite refused;
    EXPECT_EQ(Speak(fragments, refused, second.get()), sapi::SPERR_DEVICE_BUSY);
    // The refusal must come before any audio is written, so that the application does not play
    // part of a failed Speak.
    EXPECT_EQ(refused.written, 0u);
    // Once the first lets go, the second speaks.
    engine_ = Reference<sapi::ISpTTSEngine>();
    RecordingSite then;
    // The same second engine is used again: having been refused once must not stop it from taking
    // the device later.
    EXPECT_EQ(Speak(fragments, then, second.get()), S_OK);
}

}  // namespace
