// talvern detect against emulators that answer only at their own line speed
// (9600, 19200, and one at a speed detect never tries), a terminal that
// answers nothing, and devices that are no synthesizer at all.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "program_run.h"
#include "scratch_folder.h"

namespace cli_test {
namespace {

namespace fs = std::filesystem;

// A pseudo-terminal whose other side never answers, behind a link.
class MuteTerminal {
public:
    // The terminal's path can be opened only after grantpt and unlockpt, so the link is made last.
    // O_NOCTTY keeps the terminal from becoming the test's controlling one. Nothing reads or
    // writes the master side, so whatever the program sends stays unanswered.
    explicit MuteTerminal(const std::string& link) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("no pty");
        fs::create_symlink(ptsname(master_), link);
    }
    // The master side must stay open while the program runs: closing it hangs up the terminal
    // behind the link.
    ~MuteTerminal() { close(master_); }

private:
    int master_ = -1;
};

// Members are destroyed in reverse order, so the emulators' handles go before the scratch folder
// that holds their links.
class Detect : public ::testing::Test {
protected:
    // An emulator behind a link in the scratch folder, understanding the
    // driver only at `baud`.
    std::string Emulator(const std::string& name, int baud) {
        const std::string link = scratch.PathOf(name);
        emulators.push_back(std::make_unique<ProgramRun>(
            ProgramBesideTest("talvern-emulator"), std::vector<std::string>{"--link", link, "--baud", std::to_string(baud)}));
        // The first output is taken as the sign that the emulator is up. The wait ends after 500
        // turns of 10 ms, about 5 s, and the link is checked whether or not output came.
        for (int i = 0; i < 500 && emulators.back()->OutputSoFar().empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(fs::is_symlink(link)) << "the emulator did not start";
        return link;
    }

    ScratchFolder scratch;
    const std::string program = ProgramBesideTest("talvern");
    std::vector<std::unique_ptr<ProgramRun>> emulators;
};

// Both working devices are given on the command line, and one of them is also the configured port.
// Its entry must show the settings in the keyword form of the configuration, while the other gets
// the short form.
TEST_F(Detect, FindsExactlyTheSynthesizersAtTheirSpeedsTryingTheConfiguredPortFirst) {
    const std::string at9600 = Emulator("a", 9600);
    const std::string at19200 = Emulator("b", 19200);
    // 1200 is none of the four speeds that the next test's report lists, so this working emulator
    // must be reported as silent.
    const std::string elsewhere = Emulator("c", 1200);
    const std::string mute = scratch.PathOf("m");
    MuteTerminal terminal(mute);
    // speech-dispatcher's module is set to the 19200 one, in the keyword form.
    const std::string config =
        scratch.Write("talvern.conf", "TalvernPort \"" + at19200 + ":baud=19200 parity=n data=8 stop=1\"\n");

    const RunResult result =
        RunProgram(program, {"detect", "--json", "--config", config, at9600, at19200, elsewhere, mute, "/dev/null"});
    // The silent devices and /dev/null do not spoil the exit status when synthesizers were found.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string languages = "\"languages\": [\"U S English\", \"UK English\", \"German\"]";
    // The whole output is compared, so the order counts too: devices appear as they were given,
    // even though the configured port is the second.
    EXPECT_EQ(result.out,
              "{\"devices\": ["
              "{\"device\": \"" + at9600 + "\", \"result\": \"synthesizer\", \"port\": \"" + at9600 +
                  ":9600,n,8,1\", " + languages + "}, "
              "{\"device\": \"" + at19200 + "\", \"result\": \"synthesizer\", \"port\": \"" + at19200 +
                  ":baud=19200 parity=n data=8 stop=1\", " + languages + "}, "
              "{\"device\": \"" + elsewhere + "\", \"result\": \"silent\"}, "
              "{\"device\": \"" + mute + "\", \"result\": \"silent\"}, "
              "{\"device\": \"/dev/null\", \"result\": \"not-serial\", \"message\": \"not a serial device: /dev/null is "
              "a character device that is no terminal\"}]}\n");
}

TEST_F(Detect, ReportsEachDeviceInALineAndExits7WhenNoneIsTheSynthesizer) {
    const std::string missing = scratch.PathOf("ttyUSB9");
    // This test writes no file at the path given to --config, so no configured port comes from
    // there.
    const RunResult result = RunProgram(program, {"detect", "--config", scratch.PathOf("none"), "/dev/null", missing});
    EXPECT_EQ(result.exitCode, 7) << result.err;
    // "/dev/null" has 9 characters and is padded to the width of the longer path: a path of 30
    // characters gives 21 blanks. The missing path must have at least 9 characters, or the
    // unsigned subtraction would wrap.
    const std::string pad(missing.size() - 9, ' ');
    // The output is cut where the missing path is followed by "; ". In its own column the path is
    // followed by two blanks, so the cut falls at its repetition after "no such device", and the
    // wording that follows is left open.
    EXPECT_EQ(result.out.substr(0, result.out.find(missing + "; ")),
              "Looked for the synthesizer on 2 serial devices at 9600, 19200, 4800 and 2400 bits per second:\n"
              "  /dev/null" + pad + "  not a serial device: /dev/null is a character device that is no terminal\n"
              "  " + missing + "  no such device ");
    EXPECT_NE(result.out.find("\nNo synthesizer answered."), std::string::npos) << result.out;
}

}  // namespace
}  // namespace cli_test
