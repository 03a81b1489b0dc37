// talvern.exe detect under Wine: the ports come from the registry's
// SERIALCOMM key, where Wine lists the COM port mapped to the emulator.
#include <gtest/gtest.h>

#include "emulator_client.h"
#include "program_run.h"

namespace cli_test {
namespace {

TEST(DetectOnWindows, FindsTheComPortMappedToTheEmulator) {
    e2e::EmulatorClient emulator;
    const std::string port = emulator.PortDescription();  // COMn:9600,n,8,1
    const std::string com = port.substr(0, port.find(':'));
    const RunResult result = RunProgram(ProgramBesideTest("talvern"), {"detect", "--json"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("{\"device\": \"" + com + "\", \"result\": \"synthesizer\", \"port\": \"" + port +
                              "\", \"languages\": [\"U S English\", \"UK English\", \"German\"]}"),
              std::string::npos)
        << result.out;
}

}  // namespace
}  // namespace cli_test
