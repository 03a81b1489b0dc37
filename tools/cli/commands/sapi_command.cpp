#include "commands/sapi_command.h"

#include <iostream>

#include "commands/voice_settings.h"
#include "exit_codes.h"
#include "sapi_voice/language_ids.h"
#include "sapi_voice/voice_registry.h"

namespace cli {

namespace {

int ShowPort() {
    const std::optional<std::string> port = host::sapi_voice::StoredPort();
    if (port) {
        std::cout << "SAPI voice's port: " << *port << '\n';
    } else {
        std::cout << "SAPI voice's port: none set: the voice looks for the synthesizer on every serial port the first "
                     "time it speaks (talvern sapi --port COM3:9600,n,8,1 sets one)\n";
    }
    return static_cast<int>(ExitCode::Success);
}

}  // namespace

int RunSapi(const ConnectionOptions& connection) {
    if (connection.port.empty()) return ShowPort();
    DeviceSession session(connection);
    session.Open();
    const std::vector<std::string> languages = session.driver().Languages();
    const std::string port = session.portDescription();
    session.Close();
    if (languages.empty()) {
        throw Failure{ExitCode::Port, port + " opens, but the synthesizer does not answer there: the port is not kept"};
    }
    if (const host::Result<void> kept = host::sapi_voice::StorePort(port); !kept) {
        throw Failure{ExitCode::Unexpected, kept.problem().message};
    }
    std::cout << "SAPI voice's port: " << port << " (kept for this user under HKCU\\Software\\talvern)\n";

    const std::string attribute = host::sapi_voice::LanguageAttribute(languages);
    const host::sapi_voice::LanguagesUpdate update = host::sapi_voice::UpdateVoiceLanguages(attribute);
    std::cout << "the synthesizer's languages: " << JoinedNames(languages) << " (" << attribute << ")\n";
    if (!update.views.empty()) {
        std::cout << "the voice's languages rewritten in the registry: " << JoinedNames(update.views) << '\n';
    } else if (!update.problem) {
        std::cout << "no SAPI voice is registered (regsvr32 talvern_sapi.dll registers one)\n";
    }
    if (update.problem) {
        std::cerr << "talvern: " << update.problem->message
                  << " (as administrator, talvern sapi --port rewrites them)\n";
    }
    return static_cast<int>(ExitCode::Success);
}

Command DeclareSapi(CLI::App& program) {
    return {program.add_subcommand("sapi", "Set the SAPI 5 voice's port (--port), or show it"), RunSapi};
}

}  // namespace cli
