#include "c_api/last_error.h"

#include "text/text_encoding.h"

namespace host::c_api {

namespace {
thread_local std::string lastError;
}  // namespace

int32_t Fail(int32_t status, const std::string& message) noexcept {
    try {
        // Messages quote what the host gave, which may be any bytes.
        lastError = OneLine(message);
    } catch (...) {
        lastError = "out of memory";
    }
    return status;
}

int32_t Succeed() noexcept {
    lastError.clear();
    return TALVERN_HOST_OK;
}

const char* LastError() noexcept { return lastError.c_str(); }

}  // namespace host::c_api
