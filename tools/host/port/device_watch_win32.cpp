// Windows tells a host nothing about a COM port that went away but the
// failures the driver keeps to itself, and its names lead nowhere else:
// the name is all there is to watch.
#include "port/device_watch.h"

namespace host {

int DeviceWatch::OpenDescriptor(const std::string&) { return -1; }
void DeviceWatch::CloseDescriptor(int) {}
bool DeviceWatch::SeesReplacement() { return false; }

bool DeviceWatch::HungUp() const { return false; }

}  // namespace host
