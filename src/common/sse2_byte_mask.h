// The one place the driver uses SSE2 directly: both its targets are x86 with
// SSE2 (x86-64 always has it; the 32-bit build asks for it, as every Windows
// since 8 needs it anyway).
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace sse2 {

constexpr int kWindowBytes = 16;

// Bit i set exactly when byte i of the sixteen at from is byte.
inline uint32_t ByteMask(const char* from, char byte) {
    const __m128i window = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(window, _mm_set1_epi8(byte))));
}

}  // namespace sse2
