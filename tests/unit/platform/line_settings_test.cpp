// Line settings as the port description gives them: the same table runs
// against the POSIX parser (after a device path) and against the system's
// parser in the Windows build (after a COM port name), so the two cannot
// drift apart.
#include <gtest/gtest.h>

#include <string>

#include "platform/line_settings_description.h"

namespace {

using platform::LineControl;
using platform::LineSettingsDescription;
using platform::Parity;
using platform::StopBits;

#ifdef _WIN32
constexpr const char* kDevice = "COM1:";
#else
constexpr const char* kDevice = "/dev/x:";
#endif

std::string ControlText(LineControl control) {
    switch (control) {
        case LineControl::On: return "on";
        case LineControl::Handshake: return "hs";
        default: return std::to_string(static_cast<int>(control));
    }
}

// What the settings set, in a keyword form of our own: members left at the
// zeroed value are not shown.
std::string Text(const LineSettingsDescription& line) {
    std::string text;
    auto add = [&](const std::string& item) { text += (text.empty() ? "" : " ") + item; };
    if (line.baudRate != 0) add("baud=" + std::to_string(line.baudRate));
    if (line.dataBits != 0) add("data=" + std::to_string(line.dataBits));
    if (line.parity != Parity::None) add(std::string("parity=") + "noems"[static_cast<int>(line.parity) % 5]);
    if (line.stopBits == StopBits::OnePointFive) add("stop=1.5");
    if (line.stopBits == StopBits::Two) add("stop=2");
    if (line.outputXonXoff) add("outx");
    if (line.inputXonXoff) add("inx");
    if (line.outputWaitsOnCts) add("octs");
    if (line.outputWaitsOnDsr) add("odsr");
    if (line.inputNeedsDsr) add("idsr");
    if (line.dtr != LineControl::Off) add("dtr=" + ControlText(line.dtr));
    if (line.rts != LineControl::Off) add("rts=" + ControlText(line.rts));
    return text;
}

struct SettingsCase {
    const char* settings;
    const char* expected;  // nullptr: refused
};

const SettingsCase kCases[] = {
    // Nothing set.
    {"", ""},
    {"  ", ""},
    // The short form, with the old two-digit abbreviations.
    {"9600,n,8,1", "baud=9600 data=8 dtr=on rts=on"},
    {"96,n,8,1", "baud=9600 data=8 dtr=on rts=on"},
    {"11,n,8,1", "baud=110 data=8 dtr=on rts=on"},
    {"30,n,8,1", "baud=300 data=8 dtr=on rts=on"},
    {"60,n,8,1", "baud=600 data=8 dtr=on rts=on"},
    {"12,n,8,1", "baud=1200 data=8 dtr=on rts=on"},
    {"24,n,8,1", "baud=2400 data=8 dtr=on rts=on"},
    {"48,n,8,1", "baud=4800 data=8 dtr=on rts=on"},
    {"19,n,8,1", "baud=19200 data=8 dtr=on rts=on"},
    {"38400,n,8,1", "baud=38400 data=8 dtr=on rts=on"},
    {"19200,e,7,2", "baud=19200 data=7 parity=e stop=2 dtr=on rts=on"},
    {"1200,O,5,1.5", "baud=1200 data=5 parity=o stop=1.5 dtr=on rts=on"},
    {"9600,m,8,1", "baud=9600 data=8 parity=m dtr=on rts=on"},
    {"9600,S,6,1", "baud=9600 data=6 parity=s dtr=on rts=on"},
    {"9600,n,8,1,x", "baud=9600 data=8 outx inx dtr=on rts=on"},
    {"9600,n,8,1,p", "baud=9600 data=8 octs odsr dtr=hs rts=hs"},
    {"9600,n,8,1,", "baud=9600 data=8 dtr=on rts=on"},
    {"9600 , n , 8 , 1", "baud=9600 data=8 dtr=on rts=on"},
    {" 9600,n,8,1", "baud=9600 data=8 dtr=on rts=on"},
    {"9600,n,8,1 ", "baud=9600 data=8 dtr=on rts=on"},
    {"9600,n,8,01", "baud=9600 data=8 dtr=on rts=on"},
    {"4294967296,n,8,1", "baud=4294967295 data=8 dtr=on rts=on"},
    {"9600", nullptr},
    {"9600,n,8", nullptr},
    {"9600,x,8,1", nullptr},
    {"9600,n,9,1", nullptr},
    {"9600,n,4,1", nullptr},
    {"9600,n,8,3", nullptr},
    {"9600,n,8,1,q", nullptr},
    {"9600,n,8,1,x,x", nullptr},
    {"9600\t,n,8,1", nullptr},
    {"0x2580,n,8,1", nullptr},
    // The keyword form: only what is named is set.
    {"baud=19200 parity=e data=7 stop=2", "baud=19200 data=7 parity=e stop=2"},
    {"baud=9600 parity=N data=8 stop=1", "baud=9600 data=8"},
    {"baud=9600 parity=n data=8 stop=1 xon=on odsr=off octs=on dtr=on rts=on idsr=off",
     "baud=9600 data=8 outx inx octs dtr=on rts=on"},
    {"BAUD=9600", "baud=9600"},
    {"baud=96", "baud=96"},
    {"baud=0", ""},
    {"baud=12345", "baud=12345"},
    {"parity=m", "parity=m"},
    {"stop=1.5", "stop=1.5"},
    {"data=5", "data=5"},
    {"xon=on", "outx inx"},
    {"xon=off", ""},
    {"octs=on", "octs"},
    {"odsr=on", "odsr"},
    {"idsr=on", "idsr"},
    {"dtr=on rts=on", "dtr=on rts=on"},
    {"dtr=off rts=off", ""},
    {"to=on", ""},
    {"baud=9600 baud=19200", "baud=19200"},
    {"baud=9600  data=8", "baud=9600 data=8"},
    {"baud=9600 ", nullptr},
    {"baud=", nullptr},
    {"baud =9600", nullptr},
    {"baud=9600,data=8", nullptr},
    {"baud=9600\tdata=8", nullptr},
    {"parity=x", nullptr},
    {"data=9", nullptr},
    {"stop=3", nullptr},
    {"xon=yes", nullptr},
    {"dtr=hs", nullptr},
    {"rts=hs", nullptr},
    {"rts=tg", nullptr},
    {"speed=9600", nullptr},
    {"garbage", nullptr},
};

TEST(LineSettings, ReadAsTheSystemReadsThem) {
    for (const SettingsCase& c : kCases) {
        const std::string description = std::string(kDevice) + c.settings;
        SCOPED_TRACE(description);
        platform::LineSettings settings{};
        const bool accepted = platform::ParseLineSettings(description.c_str(), settings);
        EXPECT_EQ(accepted, c.expected != nullptr);
        if (accepted && c.expected != nullptr) {
            EXPECT_EQ(Text(platform::DescribeLineSettings(settings)), c.expected);
        }
    }
}

// Descriptions refused whole, before their settings are read.
TEST(LineSettings, RefusedDescriptions) {
#ifdef _WIN32
    const char* const refused[] = {"COM1", "COM1:9600", ":9600,n,8,1", ":", "/dev/x:9600,n,8,1"};
#else
    const char* const refused[] = {"/dev/x", "/dev/x9600,n,8,1", ":9600,n,8,1", ":"};
#endif
    for (const char* description : refused) {
        SCOPED_TRACE(description);
        platform::LineSettings settings{};
        EXPECT_FALSE(platform::ParseLineSettings(description, settings));
    }
}

}  // namespace
