// sd_talvern: speech-dispatcher's output module for the synthesizer. The
// server starts it with the path of its configuration file and speaks to it
// on standard input and output; the log goes to standard error.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>

#include "driver/driver_synthesizer.h"
#include "log.h"
#include "module_config.h"
#include "output_channel.h"
#include "session.h"

int main(int argc, char** argv) {
    // A server that has gone away shows as the end of standard input.
    std::signal(SIGPIPE, SIG_IGN);
    speechd::Log log;
    log.Info("sd_talvern " TALVERN_VERSION " starting");
    try {
        speechd::ModuleConfig config = speechd::DefaultModuleConfig();
        if (argc > 1) {
            config = speechd::ReadModuleConfig(argv[1], log);
        } else {
            log.Info("no configuration file given; using the defaults");
        }
        host::DriverSynthesizer synthesizer;
        speechd::OutputChannel output(STDOUT_FILENO);
        speechd::Session session(STDIN_FILENO, output, synthesizer, config, log);
        return session.Run() ? 0 : 1;
    } catch (const std::exception& error) {
        log.Error(std::string("cannot go on: ") + error.what());
        return 1;
    }
}
