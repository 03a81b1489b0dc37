// talvern.conf as the module reads it (host::TalvernConf), with what it
// finds told in the module's log.
#pragma once

#include <string>

#include "log.h"
#include "conf/talvern_conf.h"

namespace speechd {

using ModuleConfig = host::TalvernConf;

// The values without a file: the driver library installed with the module.
ModuleConfig DefaultModuleConfig();
// A file that cannot be read is logged and gives the defaults.
ModuleConfig ReadModuleConfig(const std::string& path, Log& log);

}  // namespace speechd
