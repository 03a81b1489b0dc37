// The SAPI 5 engine's latencies on a 9600-baud line, the emulator pacing the
// line as a real one and speaking at real speed, the program in SAPI's part:
//   abort -> device stop: from GetActions answering SPVES_ABORT to the stop
//     byte at the device, over rounds that abort a sentence part way;
//   bookmark -> event: from the device reaching a bookmark's index mark to
//     the event at the site, over a say-all with a bookmark per sentence;
//   GetActions: the time between two calls while speaking.
// The device's side is watched on the emulator's control channel from a
// thread of its own, every millisecond: the times are this program's clock
// on both sides, each device time late by up to one look (about 1 ms).
//
//   bench/sapi-latency [BUILD_DIR]   (runs this under Wine with the emulator)
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "emulator_client.h"
#include "recording_site.h"
#include "sapi_stand_in.h"
#include "sapi_voice/voice_registry.h"

namespace {

using Clock = std::chrono::steady_clock;
using sapi_test::FragmentList;
using sapi_test::FragmentSource;
using sapi_test::RecordingSite;

constexpr int kAbortRounds = 20;
constexpr int kSentences = 12;

// What the device has: how many index marks it has reached, and when each
// was first seen reached; when the stop byte came.
class DeviceWatch {
public:
    DeviceWatch() : thread_([this] { Watch(); }) {}
    ~DeviceWatch() {
        done_ = true;
        thread_.join();
    }

    std::vector<Clock::time_point> Reached() {
        std::lock_guard<std::mutex> lock(mutex_);
        return reached_;
    }
    Clock::time_point StopSeen() {
        std::lock_guard<std::mutex> lock(mutex_);
        return stopSeen_;
    }
    // After the emulator's reset: what was seen before it is forgotten,
    // and so is a look that began before it.
    void Forget() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++generation_;
        reached_.clear();
        stopSeen_ = {};
    }

private:
    static size_t Marks(const std::string& received) {
        size_t count = 0;
        for (size_t at = received.find("@I+"); at != std::string::npos; at = received.find("@I+", at + 1)) ++count;
        return count;
    }

    void Watch() {
        e2e::EmulatorClient emulator;
        while (!done_) {
            const int generation = generation_;
            // Received before and after the pending count, so that the count
            // belongs to the marks received.
            const std::string before = emulator.Received();
            const int pending = emulator.Pending();
            const std::string after = emulator.Received();
            const Clock::time_point now = Clock::now();
            if (Marks(before) == Marks(after)) {
                std::lock_guard<std::mutex> lock(mutex_);
                if (generation != generation_) continue;
                const size_t reached = Marks(after) - static_cast<size_t>(pending);
                while (reached_.size() < reached) reached_.push_back(now);
                if (stopSeen_ == Clock::time_point{} && after.find('\x18') != std::string::npos) stopSeen_ = now;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::mutex mutex_;
    std::vector<Clock::time_point> reached_;
    Clock::time_point stopSeen_{};
    std::atomic<int> generation_{0};
    std::atomic<bool> done_{false};
    std::thread thread_;
};

double Ms(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

void Report(const char* what, std::vector<double> values) {
    if (values.empty()) {
        std::printf("%s: no values\n", what);
        return;
    }
    std::sort(values.begin(), values.end());
    std::printf("%s: median %.1f ms, 90th percentile %.1f ms, worst %.1f ms (%zu)\n", what, values[values.size() / 2],
                values[(values.size() * 9 + 9) / 10 - 1], values.back(), values.size());
}

void AddGaps(const RecordingSite& site, std::vector<double>& gaps) {
    for (size_t i = 1; i < site.actionTimes.size(); ++i) gaps.push_back(Ms(site.actionTimes[i] - site.actionTimes[i - 1]));
}

}  // namespace

int main() {
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 1;
    e2e::EmulatorClient emulator;
    emulator.Reset();
    emulator.SetRate(1);
    if (const host::Result<void> kept = host::sapi_voice::StorePort(emulator.PortDescription()); !kept) {
        std::fprintf(stderr, "sapi_latency: %s\n", kept.problem().message.c_str());
        return 1;
    }
    sapi_test::Reference<ISpObjectToken> token = sapi_test::VoiceToken();
    HRESULT failure = S_OK;
    sapi_test::Reference<sapi::ISpTTSEngine> engine = sapi_test::CreateEngine(token.get(), failure);
    if (!engine) {
        std::fprintf(stderr, "sapi_latency: no engine from the voice token (%08lx): register talvern_sapi.dll\n",
                     static_cast<unsigned long>(failure));
        return 1;
    }
    const WAVEFORMATEX format = sapi_test::OutputFormat(*engine.get());
    const auto speak = [&](const FragmentList& fragments, RecordingSite& site) {
        return engine->Speak(0, sapi::SPDFID_WaveFormatEx, &format, fragments.first(), &site);
    };
    std::printf("SAPI 5 engine, 9600 baud, the emulator at real speed\n");
    DeviceWatch device;
    std::vector<double> gaps;

    std::vector<double> stops;
    for (int round = 0; round < kAbortRounds; ++round) {
        emulator.Reset();
        emulator.SetRate(1);
        device.Forget();
        const FragmentList fragments({{sapi::SPVA_Speak, L"A sentence that goes on for a while, so that there is "
                                                         L"always something to stop when the stop comes."}});
        RecordingSite site;
        site.interest = 1ull << SPEI_WORD_BOUNDARY;
        Clock::time_point aborted{};
        // Part way: the abort comes at a different word each round.
        const size_t at = 2 + static_cast<size_t>(round % 6);
        site.script = [&](RecordingSite& s) -> DWORD {
            if (s.events.size() < at) return sapi::SPVES_CONTINUE;
            if (aborted == Clock::time_point{}) aborted = Clock::now();
            return sapi::SPVES_ABORT;
        };
        if (FAILED(speak(fragments, site))) return 1;
        for (int wait = 0; wait < 1000 && device.StopSeen() == Clock::time_point{}; ++wait) Sleep(1);
        if (device.StopSeen() != Clock::time_point{} && aborted != Clock::time_point{}) {
            stops.push_back(Ms(device.StopSeen() - aborted));
        }
        AddGaps(site, gaps);
    }
    Report("abort -> device stop", stops);

    emulator.Reset();
    emulator.SetRate(1);
    device.Forget();
    std::vector<FragmentSource> sources;
    std::vector<std::wstring> firstWords;
    for (int n = 1; n <= kSentences; ++n) {
        sources.push_back({sapi::SPVA_Bookmark, std::to_wstring(n)});
        firstWords.push_back(L"Sentence" + std::to_wstring(n));
        sources.push_back({sapi::SPVA_Speak, firstWords.back() + L" is one of the text, read aloud from start to end. "});
    }
    const FragmentList sayAll(sources);
    RecordingSite site;
    site.interest = 1ull << SPEI_TTS_BOOKMARK;
    if (FAILED(speak(sayAll, site))) return 1;
    AddGaps(site, gaps);
    // Which of the device's marks each bookmark is: the last one received
    // before its sentence's first word.
    const std::string received = emulator.Received();
    const std::vector<Clock::time_point> reached = device.Reached();
    std::vector<double> bookmarks;
    for (size_t i = 0; i < site.events.size() && i < firstWords.size(); ++i) {
        const std::string word(firstWords[i].begin(), firstWords[i].end());
        const size_t sentence = received.find(word + " ");
        size_t mark = 0;
        for (size_t at = received.find("@I+"); at != std::string::npos && at < sentence; at = received.find("@I+", at + 1)) {
            ++mark;
        }
        if (mark == 0 || mark > reached.size()) continue;
        bookmarks.push_back(Ms(site.eventTimes[i] - reached[mark - 1]));
    }
    Report("bookmark reached -> event", bookmarks);
    Report("between two GetActions calls", gaps);
    const auto late = std::count_if(gaps.begin(), gaps.end(), [](double gap) { return gap > 10; });
    std::printf("  of which over 10 ms: %ld\n", static_cast<long>(late));
    engine = sapi_test::Reference<sapi::ISpTTSEngine>();
    token = sapi_test::Reference<ISpObjectToken>();
    CoUninitialize();
    return 0;
}
