/*
 * Fills a record of plain function pointers that the host calls, and leads each call back to the
 * C++ object through the record's `object` field. Opcodes go from `Dispatch` to the virtual
 * `dispatcher`, where a derived class can take them first; what the base doesn't know goes on to
 * the editor, if there is one. Requests to the host leave through `callHost`, which passes the
 * same record along.
 */
#include "vst/AudioEffect.h"

#include "support/Guarded.h"
#include "support/Numeric.h"
#include "support/Text.h"

#include <cstdio>
#include <utility>

namespace {

AudioEffect& EffectOf(AEffect* record)
{
    return *static_cast<AudioEffect*>(record->object);
}

} // namespace

// The record keeps a pointer to this object and the host keeps one to the record, so neither may
// move. The lambdas capture nothing, as they must to become plain function pointers. Fields that
// aren't set here or by the setters stay zero.
AudioEffect::AudioEffect(audioMasterCallback audioMaster, int numPrograms, int numParams) : m_audioMaster(audioMaster)
{
    m_record.magic = kEffectMagic;
    m_record.object = this;
    m_record.numPrograms = numPrograms;
    m_record.numParams = numParams;
    m_record.ioRatio = 1.0f;
    m_record.version = 1;

    m_record.dispatcher = Dispatch;
    m_record.process = [](AEffect* record, float** inputs, float** outputs, int32_t frames) {
        Guarded([&] { EffectOf(record).process(inputs, outputs, frames); });
    };
    m_record.processReplacing = [](AEffect* record, float** inputs, float** outputs, int32_t frames) {
        Guarded([&] { EffectOf(record).processReplacing(inputs, outputs, frames); });
    };
    m_record.setParameter = [](AEffect* record, int32_t index, float value) {
        Guarded([&] { EffectOf(record).setParameter(index, value); });
    };
    m_record.getParameter = [](AEffect* record, int32_t index) {
        return Guarded(0.0f, [&] { return EffectOf(record).getParameter(index); });
    };
}

intptr_t AudioEffect::Dispatch(AEffect* record, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    AudioEffect& effect = EffectOf(record);
    // Closing is handled before the virtual call, because the record is part of the object: after
    // the delete neither may be touched. Overrides of `dispatcher` therefore don't see this opcode
    // from the host.
    if (opcode == effClose) {
        delete &effect;
        return 1;
    }
    return Guarded(intptr_t{0}, [&] { return effect.dispatcher(opcode, index, value, ptr, opt); });
}

intptr_t AudioEffect::dispatcher(int opcode, int index, intptr_t value, void* ptr, float opt)
{
    char* const text = static_cast<char*>(ptr);
    switch (opcode) {
    case effSetProgram:
        // `value` is as wide as a pointer. On a 64-bit system a bare cast would turn 4294967296
        // into program 0, so numbers out of range are ignored.
        if (std::in_range<int>(value))
            setProgram(static_cast<int>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (text)
            setProgramName(text);
        return 0;
    case effGetProgramName:
        if (text)
            getProgramName(text);
        return 0;
    case effGetParamLabel:
        if (text)
            getParameterLabel(index, text);
        return 0;
    case effGetParamDisplay:
        if (text)
            getParameterDisplay(index, text);
        return 0;
    case effGetParamName:
        if (text)
            getParameterName(index, text);
        return 0;
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effMainsChanged:
        value ? resume() : suspend();
        return 0;
    default:
        return m_editor ? dispatchToEditor(opcode, index, value, ptr, opt) : 0;
    }
}

intptr_t AudioEffect::dispatchToEditor(int opcode, int index, intptr_t value, void* ptr, float opt)
{
    // A key arrives spread over three arguments, the modifier bits as a float: index 65, value 0
    // and opt 1.0 make "A" with shift.
    const auto key = [&] { return VstKeyCode{index, static_cast<int32_t>(value), TruncateToInt(opt)}; };
    switch (opcode) {
    case effEditGetRect:
        return ptr && m_editor->getRect(static_cast<ERect**>(ptr));
    case effEditOpen:
        return m_editor->open(ptr);
    case effEditClose:
        m_editor->close();
        return 0;
    case effEditIdle:
        m_editor->hostIdle();
        return 0;
    case effEditKeyDown:
        return m_editor->onKeyDown(key());
    case effEditKeyUp:
        return m_editor->onKeyUp(key());
    case effSetEditKnobMode:
        return m_editor->setKnobMode(static_cast<int>(value));
    default:
        return 0;
    }
}

intptr_t AudioEffect::callHost(HostOpcode opcode, int index, intptr_t value, void* ptr, float opt)
{
    return m_audioMaster ? m_audioMaster(&m_record, opcode, index, value, ptr, opt) : 0;
}

void AudioEffect::setParameterAutomated(int index, float value)
{
    // The value is set first, so a host that reads the parameter during the notification gets the
    // new one.
    setParameter(index, value);
    if (isHostParameter(index))
        callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void AudioEffect::setEditor(std::unique_ptr<AEffEditor> editor)
{
    m_editor = std::move(editor);
    setFlag(effFlagsHasEditor, m_editor != nullptr);
}

void AudioEffect::setFlag(EffectFlags flag, bool state)
{
    m_record.flags = state ? m_record.flags | flag : m_record.flags & ~flag;
}

void AudioEffect::float2string(float value, char* text, int maxLength)
{
    char digits[64];
    // `snprintf` returns the length that the whole text needs, even if `digits` cut it short, so
    // huge values count as too long. Each try leaves its text in `digits`.
    const auto fits = [&](const char* format, int decimals) {
        return std::snprintf(digits, sizeof digits, format, decimals, static_cast<double>(value)) <= maxLength;
    };
    // With room for 5, 3.14159 is tried with 5, 4 and then 3 decimals, and "3.142" fits. With room
    // for 6, 1234567 doesn't fit even without decimals, nor does "1.2e+06", so it becomes "1e+06".
    int decimals = maxLength;
    while (decimals >= 0 && !fits("%.*f", decimals))
        --decimals;
    if (decimals < 0 && !fits("%.*e", 1))
        fits("%.*e", 0);
    CopyText(text, digits, static_cast<size_t>(maxLength) + 1);
}
