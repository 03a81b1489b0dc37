#include "c_api/last_error.h"

namespace host::c_api {

namespace {
thread_local std::string lastError;
}  // namespace

int32_t Fail(int32_t status, std::string message) noexcept {
    lastError = std::move(message);
    return status;
}

int32_t Succeed() noexcept {
    lastError.clear();
    return TALVERN_HOST_OK;
}

const char* LastError() noexcept { return lastError.c_str(); }

}  // namespace host::c_api
