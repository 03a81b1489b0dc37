// talvern-emacspeak: Emacspeak's speech server for the synthesizer. Emacspeak
// starts it (DTK_PROGRAM) and writes its commands to standard input; the log
// goes to standard error. The end of input closes the device and ends it.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "conf/configured_port.h"
#include "driver/driver_synthesizer.h"
#include "process/emulator_process.h"
#include "line_splitter.h"
#include "log.h"
#include "port_choice.h"
#include "server.h"
#include "sound_output.h"
#include "speech/reopen_rule.h"

namespace {

// Longer lines are not Emacspeak's: it speaks a long line of text as one
// "q" line, but not one of a megabyte.
constexpr size_t kLongestLine = 1 << 20;

constexpr const char* kHelp =
    "Usage: talvern-emacspeak [--port DESCRIPTION] [--library PATH] [--no-sounds]\n"
    "Emacspeak's speech server for the TALVERN speech synthesizer: reads Emacspeak's\n"
    "commands on standard input and speaks them on the synthesizer. Emacspeak starts\n"
    "it when DTK_PROGRAM names it.\n"
    "\n"
    "Options:\n"
    "  --port DESCRIPTION  the synthesizer's port, e.g. /dev/ttyUSB0:9600,n,8,1;\n"
    "                      else TALVERN_PORT, else TalvernPort in talvern.conf (the\n"
    "                      user's ~/.config/speech-dispatcher/modules/talvern.conf,\n"
    "                      else the system's); with none of them the emulator\n"
    "                      (talvern-emulator) speaks on the sound output\n"
    "  --library PATH      the driver library (default: " TALVERN_DEFAULT_LIBRARY ")\n"
    "  --no-sounds         leave auditory icons and tones out (by default they play\n"
    "                      on the machine's sound output, where there is one)\n"
    "  --help              this text\n"
    "  --version           the version\n"
    "\n"
    "Environment:\n"
    "  TALVERN_PORT        the port, when --port is not given\n";

struct Options {
    std::string port;
    std::string library = TALVERN_DEFAULT_LIBRARY;
    bool sounds = true;
};

// False (with a message on standard error) for arguments it cannot use.
bool ReadArguments(int argc, char** argv, Options& options, bool& done) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            std::fputs(kHelp, stdout);
            done = true;
        } else if (argument == "--version") {
            std::puts("talvern-emacspeak " TALVERN_VERSION);
            done = true;
        } else if (argument == "--no-sounds") {
            options.sounds = false;
        } else if ((argument == "--port" || argument == "--library") && i + 1 < argc) {
            (argument == "--port" ? options.port : options.library) = argv[++i];
        } else {
            std::fprintf(stderr, "talvern-emacspeak: cannot use the argument \"%s\" (see --help)\n", argv[i]);
            return false;
        }
    }
    return true;
}

using Clock = host::speech::Clock;

// Milliseconds to wait in poll for `next`, rounded up; -1 for no time.
int WaitMs(const std::optional<Clock::time_point>& next) {
    if (!next) return -1;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - Clock::now()).count();
    return wait < 0 ? 0 : wait > 60000 ? 60000 : static_cast<int>(wait);
}

}  // namespace

int main(int argc, char** argv) {
    // A log line written after Emacs has gone must not end the server before
    // it has silenced the device: the end of its input does that.
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    bool done = false;
    if (!ReadArguments(argc, argv, options, done)) return 2;
    if (done) return 0;

    emacspeak::Log log;
    host::DriverSynthesizer synthesizer;
    if (const host::Result<void> loaded = synthesizer.Load(options.library); !loaded) {
        log.Write("cannot use the driver library: " + loaded.problem().message);
        return 1;
    }
    emacspeak::PortChoice choice = emacspeak::ChoosePort(options.port, std::getenv("TALVERN_PORT"),
                                                         [] { return host::ConfiguredPort(""); });
    std::unique_ptr<host::EmulatorProcess> emulator;
    if (choice.port.empty()) {
        const std::string program = host::FindEmulator();
        if (program.empty()) {
            log.Write("no port named (--port, TALVERN_PORT, talvern.conf) and no talvern-emulator found");
            return 1;
        }
        auto started = host::EmulatorProcess::Start(program, host::EmulatorAudio::Auto);
        if (!started) {
            log.Write(started.problem().message);
            return 1;
        }
        emulator = std::move(*started);
        choice = {emulator->PortDescription(), "the emulator"};
    }

    std::unique_ptr<emacspeak::SoundOutput> sounds;
    if (options.sounds) sounds = emacspeak::SoundOutput::Open();
    emacspeak::Server server(synthesizer, sounds.get(), log, TALVERN_VERSION);
    host::speech::Engine& engine = server.engine();
    // A port that cannot be opened at the start is told once and looked for
    // again as a lost one is; once open, the engine follows the device.
    host::speech::ReopenRule reopen;
    bool told = false;
    const auto open = [&] {
        const host::speech::OpenResult opened = engine.Open(choice.port);
        reopen.Tried(Clock::now());
        if (opened) {
            log.Write("speaking on " + choice.port + " (from " + choice.source + ")");
            if (!opened->empty()) log.Write(*opened);
            server.DeviceOpened();
        } else if (!told) {
            told = true;
            log.Write("cannot open " + choice.port + " (from " + choice.source + "): " + opened.problem().message +
                      "; looking for it again");
        }
    };
    open();

    emacspeak::LineSplitter splitter(kLongestLine);
    const auto handle = [&server](const emacspeak::Line& line) { server.Handle(line); };
    std::string buffer(64 * 1024, '\0');
    while (true) {
        if (!engine.IsOpen() && !server.EverOpened() && reopen.Due(Clock::now())) open();
        std::optional<Clock::time_point> next = engine.Run(Clock::now());
        if (!engine.IsOpen() && !server.EverOpened()) next = reopen.NextAt();
        pollfd input = {STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&input, 1, WaitMs(next));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        const ssize_t got = read(STDIN_FILENO, buffer.data(), buffer.size());
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) break;
        splitter.Feed({buffer.data(), static_cast<size_t>(got)}, handle);
    }
    splitter.Finish(handle);
    engine.Close();
    log.Write("end of input: the synthesizer's port closed");
    return 0;
}
