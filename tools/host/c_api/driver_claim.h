// The driver is one static object in each library a process has loaded, with
// one port: loading the same library twice gives the same object. So one
// session or one probe uses it at a time, claimed here by the object's
// address for as long as the claim lives. The list is the process's, as the
// driver object is.
#pragma once

#include "driver/driver_library.h"

namespace host::c_api {

class DriverClaim {
public:
    // Claims `driver`'s object; false in held() when another claim holds it.
    explicit DriverClaim(const DriverLibrary& driver);
    ~DriverClaim();
    DriverClaim(const DriverClaim&) = delete;
    DriverClaim& operator=(const DriverClaim&) = delete;

    bool held() const { return object_ != nullptr; }

private:
    const void* object_ = nullptr;
};

}  // namespace host::c_api
