// The line settings a synthesizer is set to unless someone changed them:
// what hosts assume where no settings are given to them (talvern.conf, the
// emulator's port), try first, and show in their examples.
#pragma once

namespace host {

constexpr char kDefaultLineSettings[] = "9600,n,8,1";

}  // namespace host
