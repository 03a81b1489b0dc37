// The line on Linux: what parsed line settings stand for in termios, and the
// modem lines.
#include <sys/ioctl.h>
#include <termios.h>

#include "platform/platform.h"
#include "platform/posix/custom_baud.h"
#include "platform/posix/port_description.h"
#include "platform/posix/serial_device.h"

namespace platform {

using posix::ParsedLineSettings;

namespace {

struct Speed {
    uint32_t baudRate;
    speed_t code;
};

constexpr Speed kSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

const Speed* StandardSpeed(uint32_t baudRate) noexcept {
    for (const Speed& speed : kSpeeds) {
        if (speed.baudRate == baudRate) return &speed;
    }
    return nullptr;
}

tcflag_t ParityFlags(Parity parity) noexcept {
    switch (parity) {
        case Parity::Odd: return PARENB | PARODD;
        case Parity::Even: return PARENB;
        case Parity::Mark: return PARENB | CMSPAR | PARODD;
        case Parity::Space: return PARENB | CMSPAR;
        default: return 0;
    }
}

tcflag_t DataBitsFlag(uint8_t dataBits) noexcept {
    switch (dataBits) {
        case 5: return CS5;
        case 6: return CS6;
        case 7: return CS7;
        default: return CS8;
    }
}

void SetModemLine(int descriptor, int line, bool high) noexcept {
    ioctl(descriptor, high ? TIOCMBIS : TIOCMBIC, &line);  // fails on a pseudo-terminal: no modem lines
}

}  // namespace

// Sets what the description names and keeps the rest of the device's line.
// A speed the device cannot take is left as it was, as a refused
// SetCommState leaves it on Windows; speed 0 would hang the line up.
bool ApplyLineSettings(SerialHandle device, const LineSettings& settings) noexcept {
    const ParsedLineSettings parsed = posix::LoadLineSettings(settings);
    const LineSettingsDescription& line = parsed.line;
    auto sets = [&](uint16_t setting) { return (parsed.sets & setting) != 0; };
    posix::SerialDevice& serial = posix::Device(device);
    const int descriptor = serial.descriptor;

    termios terminal{};
    if (tcgetattr(descriptor, &terminal) != 0) return false;
    if (sets(posix::kSetsParity)) {
        terminal.c_cflag &= ~(PARENB | PARODD | CMSPAR);
        terminal.c_cflag |= ParityFlags(line.parity);
    }
    if (sets(posix::kSetsDataBits)) terminal.c_cflag = (terminal.c_cflag & ~CSIZE) | DataBitsFlag(line.dataBits);
    // Linux has no 1.5 stop bits; CSTOPB gives them with 5 data bits, as a UART does.
    if (sets(posix::kSetsStopBits)) {
        terminal.c_cflag &= ~CSTOPB;
        if (line.stopBits != StopBits::One) terminal.c_cflag |= CSTOPB;
    }
    if (sets(posix::kSetsXonXoff)) {
        terminal.c_iflag &= ~(IXON | IXOFF);
        if (line.outputXonXoff) terminal.c_iflag |= IXON;
        if (line.inputXonXoff) terminal.c_iflag |= IXOFF;
    }
    // RTS handshake is the kernel's RTS/CTS flow control; otherwise RTS is ours.
    if (sets(posix::kSetsRts)) {
        terminal.c_cflag &= ~CRTSCTS;
        if (line.rts == LineControl::Handshake) terminal.c_cflag |= CRTSCTS;
    }
    const Speed* speed = sets(posix::kSetsBaudRate) ? StandardSpeed(line.baudRate) : nullptr;
    if (speed != nullptr) {
        cfsetispeed(&terminal, speed->code);
        cfsetospeed(&terminal, speed->code);
    }
    const bool applied = tcsetattr(descriptor, TCSANOW, &terminal) == 0;
    if (sets(posix::kSetsBaudRate) && speed == nullptr && line.baudRate != 0)
        posix::SetCustomBaudRate(descriptor, line.baudRate);

    if (sets(posix::kSetsCtsFlow)) serial.outputWaitsOnCts = line.outputWaitsOnCts;
    // Linux has no DTR handshake, nor DSR flow control or sensitivity: DTR is
    // simply on.
    if (sets(posix::kSetsDtr)) SetModemLine(descriptor, TIOCM_DTR, line.dtr != LineControl::Off);
    if (sets(posix::kSetsRts) && line.rts != LineControl::Handshake)
        SetModemLine(descriptor, TIOCM_RTS, line.rts == LineControl::On);
    return applied;
}

// RTS stays manual, for ReadReply to lower it, so CTS is not handed to the
// kernel's RTS/CTS flow control: the write waits on CTS itself.
void EnableLineControl(SerialHandle device) noexcept {
    posix::SerialDevice& serial = posix::Device(device);
    serial.outputWaitsOnCts = true;
    termios terminal{};
    if (tcgetattr(serial.descriptor, &terminal) == 0 && (terminal.c_cflag & CRTSCTS) != 0) {
        terminal.c_cflag &= ~CRTSCTS;
        tcsetattr(serial.descriptor, TCSANOW, &terminal);
    }
    SetModemLine(serial.descriptor, TIOCM_DTR | TIOCM_RTS, true);
}

void SetRts(SerialHandle device, bool high) noexcept { SetModemLine(posix::Device(device).descriptor, TIOCM_RTS, high); }

}  // namespace platform
