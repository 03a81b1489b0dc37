// Windows tells a host nothing about a COM port that went away but the
// failures the driver keeps to itself: nothing is watched.
#include "device_watch.h"

namespace cli {

DeviceWatch::DeviceWatch(const std::string&) {}
DeviceWatch::~DeviceWatch() = default;
bool DeviceWatch::Gone() const { return false; }

}  // namespace cli
