// Why the last call of the C interface failed, kept per calling thread, and
// the guard that keeps every C++ exception on this side of the interface.
#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <string>

#include "talvern_host.h"

namespace host::c_api {

// Sets the calling thread's message, made one line of UTF-8, and returns
// `status`.
int32_t Fail(int32_t status, const std::string& message) noexcept;
// Clears the message: returns TALVERN_HOST_OK.
int32_t Succeed() noexcept;
const char* LastError() noexcept;

// Runs `call`, which returns a status, and turns what it throws into one.
template <typename Call>
int32_t Guarded(Call&& call) noexcept {
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return Fail(TALVERN_HOST_ERROR_OUT_OF_MEMORY, "out of memory");
    } catch (const std::exception& error) {
        return Fail(TALVERN_HOST_ERROR_INTERNAL, std::string("internal error: ") + error.what());
    } catch (...) {
        return Fail(TALVERN_HOST_ERROR_INTERNAL, "internal error");
    }
}

}  // namespace host::c_api
