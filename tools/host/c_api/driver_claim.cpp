#include "c_api/driver_claim.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace host::c_api {

namespace {

struct Claims {
    std::mutex mutex;
    std::vector<const void*> objects;
};

Claims& ProcessClaims() {
    static Claims claims;
    return claims;
}

}  // namespace

DriverClaim::DriverClaim(const DriverLibrary& driver) {
    Claims& claims = ProcessClaims();
    std::lock_guard<std::mutex> lock(claims.mutex);
    if (std::find(claims.objects.begin(), claims.objects.end(), driver.object()) != claims.objects.end()) return;
    claims.objects.push_back(driver.object());
    object_ = driver.object();
}

DriverClaim::~DriverClaim() {
    if (object_ == nullptr) return;
    Claims& claims = ProcessClaims();
    std::lock_guard<std::mutex> lock(claims.mutex);
    claims.objects.erase(std::find(claims.objects.begin(), claims.objects.end(), object_));
}

}  // namespace host::c_api
