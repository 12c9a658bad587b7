#pragma once

#include "framework/ParameterSpace.h"

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>

/// Whether a control with this tag is bound to a parameter or a stored setting.
constexpr bool IsBoundTag(long tag)
{
    return tag >= 0 && tag < kNoParamTag;
}

/// A set of bound tags, which any thread can add to without waiting.
class PendingTags {
public:
    /// [any]
    void Add(int tag) { m_words[tag / kWordBits] |= uint32_t{1} << tag % kWordBits; }

    /// Takes each tag out before it visits it, so a tag that is added again meanwhile is not lost.
    template <class Visit>
    void TakeEach(Visit visit)
    {
        for (int word = 0; word < kNumWords; ++word) {
            if (m_words[word] == 0)
                continue;
            for (uint32_t bits = m_words[word].exchange(0); bits != 0; bits &= bits - 1)
                visit(word * kWordBits + std::countr_zero(bits));
        }
    }

private:
    static constexpr int kWordBits = 32;
    static constexpr int kNumWords = (kNoParamTag + kWordBits - 1) / kWordBits;

    std::array<std::atomic<uint32_t>, kNumWords> m_words{};
};
