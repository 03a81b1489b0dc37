#include "pty.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace emulator {

namespace {

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

long BaudOf(speed_t speed) {
    struct Row {
        speed_t speed;
        long baud;
    };
    static constexpr Row kSpeeds[] = {
        {B0, 0},           {B50, 50},         {B75, 75},         {B110, 110},       {B134, 134},
        {B150, 150},       {B200, 200},       {B300, 300},       {B600, 600},       {B1200, 1200},
        {B1800, 1800},     {B2400, 2400},     {B4800, 4800},     {B9600, 9600},     {B19200, 19200},
        {B38400, 38400},   {B57600, 57600},   {B115200, 115200}, {B230400, 230400}, {B460800, 460800},
        {B500000, 500000}, {B576000, 576000}, {B921600, 921600}, {B1000000, 1000000},
    };
    for (const Row& row : kSpeeds) {
        if (row.speed == speed) return row.baud;
    }
    return -1;
}

int DataBitsOf(tcflag_t flags) {
    switch (flags & CSIZE) {
        case CS5: return 5;
        case CS6: return 6;
        case CS7: return 7;
        default: return 8;
    }
}

}  // namespace

bool Pty::Open(std::string& error) {
    Close();
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) {
        error = SystemError("posix_openpt");
        return false;
    }
    int on = 1;
    const char* name = nullptr;
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 || (name = ptsname(master_)) == nullptr) {
        error = SystemError("grantpt/unlockpt/ptsname");
    } else if (ioctl(master_, TIOCPKT, &on) != 0) {
        error = SystemError("TIOCPKT");
    } else if ((slave_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC)) < 0) {
        error = SystemError(name);
    } else {
        slavePath_ = name;
        termios settings{};
        if (tcgetattr(slave_, &settings) == 0) {
            cfmakeraw(&settings);
            tcsetattr(slave_, TCSANOW, &settings);
        }
        return true;
    }
    Close();
    return false;
}

void Pty::Close() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
    slave_ = master_ = -1;
}

std::optional<std::string> Pty::LineSettings() const {
    termios settings{};
    if (slave_ < 0 || tcgetattr(slave_, &settings) != 0) return std::nullopt;
    char parity = (settings.c_cflag & PARENB) == 0 ? 'n' : (settings.c_cflag & PARODD) != 0 ? 'o' : 'e';
    char text[64];
    std::snprintf(text, sizeof text, "%ld,%c,%d,%d,%d", BaudOf(cfgetospeed(&settings)), parity,
                  DataBitsOf(settings.c_cflag), (settings.c_cflag & CSTOPB) != 0 ? 2 : 1,
                  (settings.c_cflag & CRTSCTS) != 0 ? 1 : 0);
    return std::string(text);
}

long Pty::Baud() const {
    termios settings{};
    if (slave_ < 0 || tcgetattr(slave_, &settings) != 0) return -1;
    return BaudOf(cfgetospeed(&settings));
}

void Pty::DiscardUnreadReplies() {
    if (slave_ >= 0) tcflush(slave_, TCIFLUSH);
}

bool PointLink(const std::string& link, const std::string& target, std::string& error) {
    std::string temporary = link + ".new";
    unlink(temporary.c_str());
    if (symlink(target.c_str(), temporary.c_str()) != 0 || rename(temporary.c_str(), link.c_str()) != 0) {
        error = SystemError(link.c_str());
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace emulator
