// talvern-emulator: plays the synthesizer on a pseudo-terminal.
#include <csignal>
#include <cstdio>

#include "emulator.h"
#include "options.h"
#include "transcript.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    std::optional<emulator::Options> options = emulator::ParseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    // A reader of the transcript or a test client may go away at any time.
    std::signal(SIGPIPE, SIG_IGN);

    std::FILE* out = stdout;
    if (!options->transcript.empty() && (out = std::fopen(options->transcript.c_str(), "w")) == nullptr) {
        std::perror(options->transcript.c_str());
        return 1;
    }
    emulator::Transcript transcript(out, options->json);
    int result = emulator::Emulator(*options, transcript).Run();
    if (out != stdout) std::fclose(out);
    return result;
}
