#pragma once

#include "framework/ParameterSpace.h"
#include "support/Text.h"
#include "vst/Abi.h"

#include <array>
#include <atomic>

/// A name and a value for every parameter. The values may be read and written on any thread; the name may not.
class OAEffectProgram {
public:
    OAEffectProgram& operator=(const OAEffectProgram& other)
    {
        SetName(other.m_name);
        CopyValuesFrom(other);
        return *this;
    }

    void CopyValuesFrom(const OAEffectProgram& other)
    {
        for (int index = 0; index < kMaxParams; ++index)
            m_values[index].store(other.GetParam(index), std::memory_order_relaxed);
    }

    const char* GetName() const { return m_name; }
    void SetName(const char* name) { CopyText(m_name, name); }

    std::atomic<float>* GetParamPtr(int index) { return &m_values[index]; }
    float GetParam(int index) const { return m_values[index]; }
    void SetParam(int index, float value) { m_values[index] = value; }

private:
    char m_name[kProgramNameSize] = "";
    std::array<std::atomic<float>, kMaxParams> m_values{};
};
