#pragma once

#include "vst/AudioEffect.h"

/// The calls that version 2 of the interface added, in both directions.
class AudioEffectX : public AudioEffect {
public:
    using AudioEffect::AudioEffect;

    /// Tell the host that the user has grabbed or released a parameter, if `isHostParameter`.
    virtual bool beginEdit(int index);
    virtual bool endEdit(int index);
    /// Tells the host to read the initial delay again.
    virtual bool ioChanged();

    virtual bool getProgramNameIndexed(int /*category*/, int /*index*/, char* /*text*/) const { return false; }
    virtual bool beginSetProgram() { return false; }
    virtual bool endSetProgram() { return false; }

    virtual bool getEffectName(char* /*text*/) const { return false; }
    virtual bool getVendorString(char* /*text*/) const { return false; }
    virtual bool getProductString(char* /*text*/) const { return false; }
    virtual int getVendorVersion() const { return 0; }
    virtual int getPlugCategory() const { return 0; }

    virtual intptr_t vendorSpecific(int /*lArg*/, intptr_t /*lArg2*/, void* /*ptr*/, float /*floatArg*/) { return 0; }
    virtual int fxIdle() { return 0; }

protected:
    intptr_t dispatcher(int opcode, int index, intptr_t value, void* ptr, float opt) override;

    /// 1 for yes, -1 for no, 0 when the host doesn't know the question.
    intptr_t canHostDo(const char* question);
    /// Null when the host has no time to give.
    const VstTimeInfo* getTimeInfo(int32_t filter);
};
