// Windows tells a host nothing about a COM port that went away but the
// failures the driver keeps to itself, and its names lead nowhere else:
// the name is all there is to watch.
#include "port/device_watch.h"

namespace host {

DeviceWatch::DeviceWatch(std::string description, const PortName& opened)
    : description_(std::move(description)), device_(opened.missing ? std::string() : opened.device) {}
DeviceWatch::~DeviceWatch() = default;
bool DeviceWatch::HungUp() const { return false; }

}  // namespace host
