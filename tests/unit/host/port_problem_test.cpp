// Line settings that the driver's parser refuses, and the part it stops at.
// They are judged before the device is looked at, so no device is needed.
#include <gtest/gtest.h>

#include "port/port_problem.h"

namespace {

TEST(PortProblem, NamesThePartOfTheSettingsThatTheDriverRefuses) {
    // Every refusal in the table ends with this hint; the message for settings that are absent
    // altogether, checked last, does not.
    const std::string tail = "; they read like 9600,n,8,1 or baud=9600 parity=n data=8 stop=1";
    struct Case {
        std::string settings, expected;
    };
    // The message quotes the settings whole but names the refused part without the space before
    // it: `9600, n, 8, 3` stops at `3`. Three parts are too few and six too many, while a fifth
    // part is judged by its letter. Strings with `=` are judged key by key, and there the part
    // named is the whole `parity=q`, not just its value.
    const Case cases[] = {
        {"9600,x,8,1", "\"9600,x,8,1\" are not understood at \"x\": the parity is one of n, e, o, m, s"},
        {"9600,n,9,1", "\"9600,n,9,1\" are not understood at \"9\": the data bits are 5 to 8"},
        {"9600, n, 8, 3", "\"9600, n, 8, 3\" are not understood at \"3\": the stop bits are 1, 1.5 or 2"},
        {"96q,n,8,1", "\"96q,n,8,1\" are not understood at \"96q\": the speed is a number such as 9600"},
        {"9600,n,8,1,z",
         "\"9600,n,8,1,z\" are not understood at \"z\": a fifth part is x (XON/XOFF) or p (hardware handshake)"},
        {"9600,n,8", "\"9600,n,8\" have 3 of the four parts speed, parity, data bits and stop bits"},
        {"9600,n,8,1,x,x", "\"9600,n,8,1,x,x\" have more than five parts"},
        {"baud=9600 parity=q data=8",
         "\"baud=9600 parity=q data=8\" are not understood at \"parity=q\": the keys are baud, parity, data, stop, "
         "xon, odsr, octs, idsr, dtr, rts and to, each with = and its value"},
        {"speed=9600", "\"speed=9600\" are not understood at \"speed=9600\": the keys are baud, parity, data, stop, "
                       "xon, odsr, octs, idsr, dtr, rts and to, each with = and its value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        // The name goes through `ResolvePortName` first, as the diagnosis works on the split name:
        // what follows the colon after `ttyUSB7` arrives as the settings.
        const host::PortProblem problem = host::DiagnosePort(host::ResolvePortName("/dev/ttyUSB7:" + c.settings));
        EXPECT_EQ(problem.fault, host::PortFault::Settings);
        EXPECT_EQ(problem.message, "the line settings " + c.expected + tail);
    }
    // Without a colon there is no part to stop at, yet the fault is still `Settings`, and the
    // advice repeats the device's name in its example.
    const host::PortProblem none = host::DiagnosePort(host::ResolvePortName("/dev/ttyUSB7"));
    EXPECT_EQ(none.fault, host::PortFault::Settings);
    EXPECT_EQ(none.message, "no line settings after the device name: add them after a colon, as in "
                            "/dev/ttyUSB7:9600,n,8,1");
}

}  // namespace
