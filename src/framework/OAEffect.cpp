/*
 * Carries parameter changes from the host, the editor or the effect itself to everything that
 * depends on them. `SetParameterEchoing` sorts an index into live or stored settings;
 * `StoreParameter` swaps in the value, keeps the old one in the snapshot and records undo;
 * `AnnounceParameter` then informs the quality settings, the product and the editor. A program
 * change reuses the announcing half, with the old program's values as the snapshot. Stored
 * settings are only marked when they change, and `WriteStoredSettings` writes them later.
 */
#include "framework/OAEffect.h"

#include "framework/IdlePacing.h"
#include "framework/PersistantStorage.h"
#include "platform/Clock.h"
#include "support/Assert.h"
#include "support/OutOfMemory.h"

#include <algorithm>
#include <cmath>
#include <optional>

ZIL2_SOURCE_BANNER("OAEffect");

namespace {

/// Stored settings are integers, so a value is kept in fixed point.
constexpr double kPersistantParamScale = 1 << 20;

bool IsProgram(int program)
{
    return program >= 0 && program < kNumPrograms;
}

} // namespace

OAEffect::OAEffect(audioMasterCallback audioMaster, int numParams, int numABParams)
    : AudioEffectX(audioMaster, kNumPrograms, numParams + numABParams), m_nNumParams(numParams),
      m_nNumABParams(numABParams)
{
    InstallOutOfMemoryHandler();
    canProcessReplacing(true);
    m_DefaultProgram.SetName("Default");

    int limitFramerate = 0;
    if (QueryMakerInt("LimitFramerate", &limitFramerate) && limitFramerate != 0)
        gIdleRate = kLimitedIdleRateMs;
}

OAEffect::~OAEffect()
{
    StopIdleThread();
    // Settings changed since the last write would otherwise be lost with this instance.
    WriteStoredSettings();
}

void OAEffect::InitProgramsAndParameters()
{
    Init();
    if (m_bQualityModesSupported) {
        // Must come before the default record is copied into the programs, or they would start
        // without the linked settings.
        TakeLinkedQualitySettingsAsDefaults();
        NoteNewProgramQualitySteps();
    }
    m_Programs.fill(m_DefaultProgram);
    // With the snapshot equal to the current program, the announcement below reports a parameter
    // as differing only if `InitAfterProgramsSet` has changed it.
    m_SnapshotProgram = m_DefaultProgram;
    InitAfterProgramsSet();
    // These are where a new instance begins, and the host has no record of us yet: it hears of none of them.
    AnnounceAllParameters(HostEcho::kLeaveToCaller);
    InitAfterParametersSet();
}

void OAEffect::InitAfterParametersSet()
{
    ClearUndos();
    m_bRebuildNeeded = m_bQualityModesSupported;
}

void OAEffect::InstallEditor(std::unique_ptr<AEffEditor> editor)
{
    // Taken before the move, after which `editor.get()` would be null. An editor that doesn't
    // implement `EditorLink` leaves a null link, and requests to it are dropped.
    m_editorLink = dynamic_cast<EditorLink*>(editor.get());
    setEditor(std::move(editor));
}

void OAEffect::Request(void (EditorLink::*request)())
{
    if (m_editorLink)
        (m_editorLink->*request)();
}

// Parameters

void OAEffect::setParameter(int index, float value)
{
    SetParameterEchoing(index, value, HostEcho::kTellHost);
}

/// With `kTellHost`, a quality setting that the value changes is echoed to the host. `cause`: see
/// `SetParameterFollowing`.
void OAEffect::SetParameterEchoing(int index, float value, HostEcho echo, int cause)
{
    // A NaN is unequal even to itself, so once stored it would count as a change at every
    // comparison.
    if (!std::isfinite(value))
        return;

    if (index >= 0 && index < GetNumHostParams()) {
        // `StoreParameter` is an argument here and so runs first: whoever is told of the change
        // can already read the new value.
        AnnounceParameter(index, value, StoreParameter(index, value, UndoValue::kChoiceInForce, cause), echo);
    } else if (IsPersistantParam(index)) {
        SetPersistantParam(index, value);
        AnnounceParameter(index, value, true, echo);
    }
}

/// True when the value differs from the one before. A quality setting's choice in force is looked up only when a
/// change is recorded.
bool OAEffect::StoreParameter(int index, float value, UndoValue undo, int cause)
{
    // The exchange reads the old value and writes the new one in one step, so two threads that set
    // the same parameter can't both take the same previous value. Going from 0.2 to 0.5 puts 0.2
    // in the snapshot and returns true; setting 0.5 again puts 0.5 there and returns false.
    const float previous = GetParamPtr(index)->exchange(value);
    m_SnapshotProgram.SetParam(index, previous);
    if (value != previous && undo == UndoValue::kChoiceInForce && ShouldStoreUndoPoint(index))
        RecordUndoPoint(index, GetQualityChoiceInForce(index).value_or(previous), cause);
    return value != previous;
}

/// All that follows from a stored value.
void OAEffect::AnnounceParameter(int index, float value, bool differs, HostEcho echo)
{
    if (m_bQualityModesSupported) {
        if (differs && value != 0 && index == GetLinkQualitySettingsParamIndex())
            ForgetStoredQualitySteps();
        ForwardQualityParameter(index, value, echo);
    }
    NotifyProductAndEditor(index, value, differs);
}

void OAEffect::AnnounceChangeFromSnapshot(int index, HostEcho echo)
{
    const float value = getParameter(index);
    AnnounceParameter(index, value, value != GetSnapshotParam(index), echo);
}

void OAEffect::NotifyProductAndEditor(int index, float value, bool differs)
{
    ParameterChanged(index, differs);
    if (m_editorLink) {
        m_editorLink->setParameter(index, value);
        m_editorLink->SetUpdateUiPending();
    }
}

float OAEffect::getParameter(int index) const
{
    return index >= 0 && index < GetNumHostParams() ? m_Programs[m_nCurrentProgram].GetParam(index) : 0.0f;
}

// The host hears of the value once, from here.
void OAEffect::SetParameterAutomatedUngated(int index, float value)
{
    SetParameterEchoing(index, value, HostEcho::kLeaveToCaller);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void OAEffect::SetParameterFollowing(int cause, int index, float value)
{
    SetParameterEchoing(index, value, HostEcho::kLeaveToCaller, cause);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

void OAEffect::SetParameterFromChoice(int index, int choice, int numChoices)
{
    SetParameterAutomatedUngated(index, static_cast<float>(StepToNormalised(choice, numChoices)));
}

void OAEffect::RefreshAllParameters()
{
    AnnounceAllParameters(HostEcho::kTellHost);
}

void OAEffect::AnnounceAllParameters(HostEcho echo)
{
    for (int index = 0; index < GetNumHostParams(); ++index)
        AnnounceChangeFromSnapshot(index, echo);
    // Stored settings have no snapshot to compare with, so they are sent through `setParameter`
    // with the value they hold.
    for (int index = kPersistantParamBase; IsPersistantParam(index); ++index)
        setParameter(index, GetPersistantParam(index));
}

// Programs

void OAEffect::setProgram(int program)
{
    if (!IsProgram(program))
        return;
    // The order matters: selecting fills the snapshot that the refresh compares with, and clearing
    // comes last so that no undo step recorded on the way survives into the new program.
    SelectProgram(program);
    RefreshAllParameters();
    ClearUndos();
}

void OAEffect::SelectProgram(int program)
{
    // Copied while the index still points to the old program. If that has 0.3 where the new one
    // has 0.7, the refresh sees a difference.
    m_SnapshotProgram.CopyValuesFrom(*GetCurrentProgramRecord());
    m_nCurrentProgram = program;
}

void OAEffect::setProgramName(const char* name)
{
    // Shared with `getProgramNameIndexed`, so that a name isn't read while it is half written.
    const LockHolder hold(&m_programNameLock);
    GetCurrentProgramRecord()->SetName(name);
}

void OAEffect::getProgramName(char* name) const
{
    getProgramNameIndexed(0, getProgram(), name);
}

bool OAEffect::getProgramNameIndexed(int /*category*/, int index, char* text) const
{
    if (!IsProgram(index))
        return false;
    const LockHolder hold(&m_programNameLock);
    CopyText(text, m_Programs[index].GetName(), kProgramNameSize);
    return true;
}

// Persistent settings

bool OAEffect::IsPersistantParam(int index) const
{
    return index >= kPersistantParamBase && index < kPersistantParamBase + m_nNumPersistantParams;
}

void OAEffect::InitPersistantParam(int index, float defaultValue)
{
    const int slot = index - kPersistantParamBase;
    // The default goes in first and stands unless the query replaces it. A value of 0.5 is held as
    // 524288, and dividing by the scale gives 0.5 again.
    int stored = TruncateToInt(defaultValue * kPersistantParamScale);
    QueryProductInt(m_pPersistantParamNames[slot], &stored);
    m_fPersistantParams[slot] = static_cast<float>(stored / kPersistantParamScale);
}

void OAEffect::SetPersistantParam(int index, float value)
{
    if (!IsPersistantParam(index))
        return;
    const int slot = index - kPersistantParamBase;
    // The value is stored before the flag is raised; the writer relies on this order.
    if (m_fPersistantParams[slot].exchange(value) != value)
        m_bPersistantParamUnwritten[slot] = true;
}

// Without the right to write, a setting still holds for this instance.
void OAEffect::WriteStoredSettings()
{
    const LockHolder hold(&m_storageLock);
    for (int slot = 0; slot < m_nNumPersistantParams; ++slot) {
        // The flag is cleared before the value is read. A setter that comes in between raises it
        // again, so the newer value is written next time at the latest and not lost.
        if (m_bPersistantParamUnwritten[slot].exchange(false))
            StoreProductInt(m_pPersistantParamNames[slot],
                            TruncateToInt(m_fPersistantParams[slot] * kPersistantParamScale));
    }
    WriteQualitySettings();
}

float OAEffect::GetPersistantParam(int index) const
{
    return IsPersistantParam(index) ? std::min(m_fPersistantParams[index - kPersistantParamBase].load(), 1.0f) : 0.0f;
}

// The host's other calls

bool OAEffect::getVendorString(char* text) const
{
    CopyText(text, "Orvel Audio", kVendorTextSize);
    return true;
}

intptr_t OAEffect::vendorSpecific(int lArg, intptr_t lArg2, void* /*ptr*/, float floatArg)
{
    const bool isWheel = lArg == FourCharacterCode("stCA") && lArg2 == FourCharacterCode("Whee");
    return isWheel && getEditor() && getEditor()->onWheel(floatArg);
}

void OAEffect::process(float** inputs, float** outputs, int sampleFrames)
{
    // Works a frame at a time so that two floats on the stack are enough and nothing is allocated,
    // whatever the block size. The result is added to what the output holds: 0.25 there and 0.5
    // processed give 0.75.
    for (int frame = 0; frame < sampleFrames; ++frame) {
        float processed[kNumChannels];
        float* in[] = {inputs[0] + frame, inputs[1] + frame};
        float* out[] = {&processed[0], &processed[1]};
        processReplacing(in, out, 1);
        for (int channel = 0; channel < kNumChannels; ++channel)
            outputs[channel][frame] += processed[channel];
    }
}

void OAEffect::LockProcessing()
{
    // The flag doesn't know its holder, so a thread that already has it would wait here forever.
    // Each call needs an `UnlockProcessing` to match.
    while (!TryLockProcessing())
        platform::Sleep(1);
}
