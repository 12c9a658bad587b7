#pragma once

// The binary interface between a VST 2.4 host and an effect, as far as this plug-in speaks it.

#include <cstddef>
#include <cstdint>

struct AEffect;

using audioMasterCallback = intptr_t (*)(AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
using AEffectDispatcherProc = audioMasterCallback;
using AEffectProcessProc = void (*)(AEffect*, float** inputs, float** outputs, int32_t sampleFrames);

constexpr int32_t FourCharacterCode(const char (&code)[5])
{
    return code[0] << 24 | code[1] << 16 | code[2] << 8 | code[3];
}

constexpr int32_t kEffectMagic = FourCharacterCode("VstP");
constexpr int32_t kVstVersion = 2400;
constexpr int32_t kPlugCategEffect = 1;

enum EffectFlags : int32_t {
    effFlagsHasEditor = 1,
    effFlagsCanReplacing = 16,
};

struct AEffect {
    int32_t magic;
    AEffectDispatcherProc dispatcher;
    AEffectProcessProc process; ///< Adds to the outputs.
    void (*setParameter)(AEffect*, int32_t index, float value);
    float (*getParameter)(AEffect*, int32_t index);
    int32_t numPrograms;
    int32_t numParams;
    int32_t numInputs;
    int32_t numOutputs;
    int32_t flags;
    intptr_t reserved[2];
    int32_t initialDelay; ///< The latency in samples.
    int32_t unused[2];
    float ioRatio;
    void* object; ///< The effect's.
    void* user;   ///< The host's.
    int32_t uniqueID;
    int32_t version;
    AEffectProcessProc processReplacing;
    void (*processDoubleReplacing)(AEffect*, double** inputs, double** outputs, int32_t sampleFrames);
    char padding[56];
};
static_assert(sizeof(AEffect) == (sizeof(void*) == 4 ? 144 : 192));

/// What the host asks of the effect.
enum EffectOpcode : int32_t {
    effOpen = 0,
    effClose = 1,
    effSetProgram = 2,
    effGetProgram = 3,
    effSetProgramName = 4,
    effGetProgramName = 5,
    effGetParamLabel = 6,
    effGetParamDisplay = 7,
    effGetParamName = 8,
    effSetSampleRate = 10,
    effSetBlockSize = 11,
    effMainsChanged = 12,
    effEditGetRect = 13,
    effEditOpen = 14,
    effEditClose = 15,
    effEditIdle = 19,
    effCanBeAutomated = 26,
    effGetProgramNameIndexed = 29,
    effGetPlugCategory = 35,
    effGetEffectName = 45,
    effGetVendorString = 47,
    effGetProductString = 48,
    effGetVendorVersion = 49,
    effVendorSpecific = 50,
    effCanDo = 51,
    effIdle = 53,
    effGetVstVersion = 58,
    effEditKeyDown = 59,
    effEditKeyUp = 60,
    effSetEditKnobMode = 61,
    effBeginSetProgram = 67,
    effEndSetProgram = 68,
};

/// What the effect asks of the host.
enum HostOpcode : int32_t {
    audioMasterAutomate = 0,
    audioMasterVersion = 1,
    audioMasterIdle = 3,
    audioMasterGetTime = 7,
    audioMasterIOChanged = 13,
    audioMasterGetVendorString = 32,
    audioMasterGetProductString = 33,
    audioMasterCanDo = 37,
    audioMasterBeginEdit = 43,
    audioMasterEndEdit = 44,
};

// How many bytes of a host's buffer we write at most, terminator included.
constexpr size_t kParameterTextSize = 24; ///< Names, labels and display texts.
constexpr size_t kProgramNameSize = 25;
constexpr size_t kEffectNameSize = 32;
constexpr size_t kVendorTextSize = 64; ///< Vendor and product.

struct ERect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

constexpr int32_t kVstTransportPlaying = 2;

struct VstTimeInfo {
    double positionAndTempo[8];
    int32_t signatureAndSync[5];
    int32_t flags;
};

/// A key that the host passes on to the editor.
struct VstKeyCode {
    int32_t character; ///< ASCII, or 0.
    int32_t virt;      ///< A `VstVirtualKey`, or 0.
    int32_t modifier;  ///< `VstModifierKey` bits.
};

enum VstVirtualKey : int32_t {
    kVirtualKeyBack = 1,
    kVirtualKeyReturn = 4,
    kVirtualKeyEscape = 6,
    kVirtualKeySpace = 7,
    kVirtualKeyEnd = 9,
    kVirtualKeyHome = 10,
    kVirtualKeyLeft = 11,
    kVirtualKeyUp = 12,
    kVirtualKeyRight = 13,
    kVirtualKeyDown = 14,
    kVirtualKeyEnter = 19,
    kVirtualKeyDelete = 22,
    kVirtualKeyNumpad0 = 24, ///< The digits 1 to 9 follow.
    kVirtualKeySubtract = 37,
    kVirtualKeyDecimal = 38,
};

enum VstModifierKey : int32_t {
    kModifierKeyShift = 1,
};
