// Two sessions (two copies of the driver library, each on a port of its
// own, one emulator each) whose callbacks call into each other's session.
// The program runs with two emulators: its own (TALVERN_EMULATOR_INFO) and
// a second one (TALVERN_SECOND_EMULATOR_INFO).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <thread>

#include "careless_host.h"
#include "emulator_client.h"
#include "scratch_folder.h"
#include "talvern_host.h"

namespace e2e {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

// Runs `work` and gives up on it after `limit`: a deadlocked session cannot
// be closed, so the program reports it and ends instead of hanging.
void WithinOrEnd(std::chrono::seconds limit, const char* what, std::function<void()> work) {
    auto done = std::async(std::launch::async, std::move(work));
    if (done.wait_for(limit) == std::future_status::ready) return done.get();
    std::printf("FAILED: %s did not end within %lld s: a deadlock\n", what, static_cast<long long>(limit.count()));
    std::fflush(stdout);
    std::_Exit(1);
}

// Each session's callback stops the other while the other's callback runs:
// neither stop may wait for the other's callback, or both wait forever.
TEST(TwoSessions, WhoseCallbacksStopEachOtherBothGoOnAndClose) {
    const char* second = std::getenv("TALVERN_SECOND_EMULATOR_INFO");
    ASSERT_NE(second, nullptr) << "run through ctest, which gives this program a second emulator";
    EmulatorClient otherEmulator(second);
    const ScratchFolder folder;
    const std::string otherDriver = CopyOfTheDriver(folder);

    struct Peer {
        talvern_host_session* session = nullptr;
        Peer* other = nullptr;
        std::atomic<bool> inCallback{false};
        std::atomic<bool> stopped{false};
    };
    Peer first, other;
    first.other = &other;
    other.other = &first;
    const auto stopTheOther = [](void* user, int32_t, uint32_t, const char*) {
        auto* self = static_cast<Peer*>(user);
        if (self->stopped) return;
        self->inCallback = true;
        const Clock::time_point until = Clock::now() + seconds(10);
        while (!self->other->inCallback && Clock::now() < until) std::this_thread::sleep_for(milliseconds(1));
        talvern_host_stop(self->other->session);
        self->stopped = true;
    };
    const talvern_host_event_callback callback = +stopTheOther;
    EmulatorClient emulator;
    ASSERT_EQ(talvern_host_open(LibraryUnderTest().c_str(), emulator.PortDescription().c_str(), callback, &first,
                                &first.session),
              TALVERN_HOST_OK)
        << talvern_host_last_error();
    ASSERT_EQ(talvern_host_open(otherDriver.c_str(), otherEmulator.PortDescription().c_str(), callback, &other,
                                &other.session),
              TALVERN_HOST_OK)
        << talvern_host_last_error();

    ASSERT_EQ(SpeakMarked(first.session, "the first session speaks", 1), TALVERN_HOST_OK);
    ASSERT_EQ(SpeakMarked(other.session, "and so does the second", 2), TALVERN_HOST_OK);
    WithinOrEnd(seconds(60), "two callbacks stopping each other's session", [&] {
        while (!first.stopped || !other.stopped) std::this_thread::sleep_for(milliseconds(5));
    });
    WithinOrEnd(seconds(60), "closing the two sessions", [&] {
        EXPECT_EQ(talvern_host_close(first.session), TALVERN_HOST_OK);
        EXPECT_EQ(talvern_host_close(other.session), TALVERN_HOST_OK);
    });
}


}  // namespace
}  // namespace e2e
