#include "driver/index_callback_call.h"

int32_t CallIndexCallback(IndexCallback callback, int32_t userValue, int32_t indexNumber) noexcept {
#if defined(__i386__)
    // ESI is callee-saved under both conventions, so it still holds the
    // stack pointer when the callback returns, however many bytes it popped.
    // The stack is aligned to 16 bytes at the call, which every convention
    // accepts. EAX, ECX and EDX are the callback's to change.
    int32_t result;
    int32_t scratchC;
    int32_t scratchD;
    asm volatile(
        "movl %%esp, %%esi\n\t"
        "andl $-16, %%esp\n\t"
        "subl $8, %%esp\n\t"
        "pushl %[index]\n\t"
        "pushl %[user]\n\t"
        "call *%[callback]\n\t"
        "movl %%esi, %%esp"
        : "=a"(result), "=c"(scratchC), "=d"(scratchD)
        : [callback] "r"(callback), [user] "r"(userValue), [index] "r"(indexNumber)
        : "esi", "memory", "cc");
    return result;
#else
    // Other systems have one C calling convention.
    return callback(userValue, indexNumber);
#endif
}
