/*
 * Answers the opcodes that the base class doesn't handle and passes the rest down to it, so a
 * class derived from this one can override single answers instead of the switch. The other methods
 * are thin wrappers that put requests to the host into `callHost` form.
 */
#include "vst/AudioEffectX.h"

intptr_t AudioEffectX::dispatcher(int opcode, int index, intptr_t value, void* ptr, float opt)
{
    char* const text = static_cast<char*>(ptr);
    switch (opcode) {
    case effCanBeAutomated:
        return index >= 0 && index < getAeffect()->numParams;
    case effGetProgramNameIndexed:
        // The category comes in `value` and the program in `index`. Without a buffer the answer is
        // 0 and the virtual method isn't called.
        return text && getProgramNameIndexed(static_cast<int>(value), index, text);
    case effBeginSetProgram:
        return beginSetProgram();
    case effEndSetProgram:
        return endSetProgram();
    case effGetEffectName:
        return text && getEffectName(text);
    case effGetVendorString:
        return text && getVendorString(text);
    case effGetProductString:
        return text && getProductString(text);
    case effGetVendorVersion:
        return getVendorVersion();
    case effGetPlugCategory:
        return getPlugCategory();
    case effGetVstVersion:
        return kVstVersion;
    case effVendorSpecific:
        return vendorSpecific(index, value, ptr, opt);
    case effIdle:
        return fxIdle();
    default:
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

bool AudioEffectX::beginEdit(int index)
{
    // For a parameter that the host may not hear of, the answer is false and no call is made.
    return isHostParameter(index) && callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffectX::endEdit(int index)
{
    return isHostParameter(index) && callHost(audioMasterEndEdit, index) != 0;
}

bool AudioEffectX::ioChanged()
{
    return callHost(audioMasterIOChanged) != 0;
}

intptr_t AudioEffectX::canHostDo(const char* question)
{
    return callHost(audioMasterCanDo, 0, 0, const_cast<char*>(question));
}

const VstTimeInfo* AudioEffectX::getTimeInfo(int32_t filter)
{
    // The host returns an address as an integer, so its 0, or that of a missing host, becomes
    // null.
    return reinterpret_cast<const VstTimeInfo*>(callHost(audioMasterGetTime, 0, filter));
}
