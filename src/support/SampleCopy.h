#pragma once

#include <concepts>
#include <cstddef>
#include <cstring>
#include <type_traits>

/// [audio] Fills with the 32-bit word `value` when `bytes` is a whole number of words, else with its low byte.
void my_memset(void* dst, int value, size_t bytes);

/// [audio] Copies `count` samples, converting between the precisions.
template <std::floating_point To, std::floating_point From>
void my_typed_memcpy(To* dst, const From* src, int count)
{
    if constexpr (std::is_same_v<To, From>) {
        if (count > 0)
            std::memmove(dst, src, static_cast<size_t>(count) * sizeof(To));
    } else {
        for (int i = 0; i < count; ++i)
            dst[i] = static_cast<To>(src[i]);
    }
}
