/*
 * Starts and stops the equaliser and decides what choosing a program does. The constructor fills
 * in the defaults before the programs and parameters are set up, and starts the idle thread last,
 * once there is something for it to work on. The destructor goes the other way: idle thread, open
 * editor, signal objects. Changing the sample rate only raises the flag that idle time later acts
 * on.
 */
#include "equaliser/AZIL2.h"

#include "dsp/FFT.h"
#include "equaliser/GuideTable.h"
#include "equaliser/SignalObjects.h"
#include "resources/ResourceIds.h"
#include "support/Assert.h"
#include "support/Guarded.h"

#include <cstdio>

ZIL2_SOURCE_BANNER("ZIL2");

AZIL2::AZIL2(audioMasterCallback audioMaster, EditorFactory makeEditor)
    : OAEffect(audioMaster, kNumParams, kNumABParams), m_makeEditor(makeEditor)
{
    setNumInputs(kNumEqChannels);
    setNumOutputs(kNumEqChannels);
    setUniqueID(FourCharacterCode("OZL2"));
    Guarded([&] {
        InitDefaults();
        InitProgramsAndParameters();
    });
    StartIdleThread();
}

AZIL2::~AZIL2()
{
    StopIdleThread();
    // Some hosts close an effect whose editor is still open. Its controls must go while they can still read us.
    if (GetEditor() && GetEditor()->GetIsOpen())
        Guarded([&] { getEditor()->close(); });
    Cleanup();
}

void AZIL2::Init()
{
    // The effect works without an editor too.
    if (m_makeEditor)
        Guarded([&] { InstallEditor(m_makeEditor(*this)); });
    // Null without an editor, or with one that doesn't implement the link, so it is tested before
    // each use.
    m_displays = dynamic_cast<EqualiserEditorLink*>(GetEditor());

    FFT_Init();
    InitBellGraph();
    m_bQualityModesSupported = true;
}

/// One program for each guide, and the rest for the user.
void AZIL2::InitAfterProgramsSet()
{
    for (int guide = 0; guide < kNumGuides; ++guide) {
        OAEffectProgram* program = GetProgramRecord(guide);
        program->SetName(guide == 0 ? "No Guide" : gGuideTable[guide].name);
        program->SetParam(kGuideDisplay, static_cast<float>(StepToNormalised(guide, kGuideSteps)));
    }
    for (int program = kNumGuides; program < kNumPrograms; ++program) {
        char name[kProgramNameSize];
        // Numbering restarts after the guides: program `kNumGuides` becomes "User01", the next one
        // "User02".
        std::snprintf(name, sizeof name, "User%02i", program - kNumGuides + 1);
        GetProgramRecord(program)->SetName(name);
    }
}

void AZIL2::InitAfterParametersSet()
{
    OAEffect::InitAfterParametersSet();
    resume();
}

void AZIL2::setProgram(int program)
{
    if (program < 0 || program >= kNumPrograms)
        return;
    OAEffectProgram* target = GetProgramRecord(program);
    // With the flag at 0 the program holds edits of its own, so it is recalled as it stands.
    if (target->GetParam(kIsPreset) == 0) {
        OAEffect::setProgram(program);
        return;
    }

    // Read before the copy, which overwrites the target's guide along with its other values.
    const float guide = target->GetParam(kGuideDisplay);
    target->CopyValuesFrom(*GetCurrentProgramRecord());
    SelectProgram(program);

    const NoUndoRecording noRecording(*this);
    SetParameterAutomatedUngated(kGuideDisplay, guide);
    RefreshAllParameters();
}

void AZIL2::setSampleRate(float rate)
{
    OAEffect::setSampleRate(rate);
    // A bin's frequency is the sample rate divided by the FFT size. Kernels kept from 44100 Hz
    // would, at 88200 Hz, put a 1 kHz boost at 2 kHz.
    SetFiltersNeedUpdating();
}

bool AZIL2::getEffectName(char* text) const
{
    CopyText(text, effectName, kEffectNameSize);
    return true;
}

bool AZIL2::getProductString(char* text) const
{
    CopyText(text, "Orvel Audio - ZIL2", kVendorTextSize);
    return true;
}

int AZIL2::GetLinkQualitySettingsBitmapId() const
{
    return kBitmapQualityLink;
}
