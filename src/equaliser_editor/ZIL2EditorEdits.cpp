// What the editor makes of an edit: the other channel follows by "Control Mode", the controls that stand for the
// control channel set that channel's parameters, and the owner-drawn controls' reports become parameters.

#include "equaliser_editor/ZIL2Editor.h"

#include "equaliser_editor/ChannelMirroring.h"
#include "equaliser_editor/ZIL2CompositeGraph.h"
#include "support/Guarded.h"
#include "support/Numeric.h"
#include "support/ScopedFlag.h"

#include <cmath>

void ZIL2Editor::setParameter(long index, float value)
{
    if (!GetIsOpen())
        return;

    // Only an edit made here is mirrored, so only the UI thread gets past the first test. The mirror's own echo goes
    // straight on.
    if (GetIsChangeFromGui() && !m_bMirroring) {
        const ScopedFlag mirroring(m_bMirroring);
        MaybeMirror(static_cast<int>(index), value);
    }
    m_bLeftRightCheckPending = true;
    FollowEdit(static_cast<int>(index));
    FlipEditor::setParameter(index, value);
}

/// A new layout brings each channel's own curve, and Reset brings the defaults; neither may be mirrored.
void ZIL2Editor::MaybeMirror(int index, float value)
{
    if (m_bResetting || m_equaliser.IsSwitchingAB() || m_equaliser.IsDerivingBandGains() ||
        !m_equaliser.ParamDiffersFromSnapshot(index))
        return;

    const auto linkOffset = [this](int a, int b) { return m_equaliser.GetLinkOffset(a, b); };
    const std::optional<MirroredEdit> mirror = MirrorEdit(m_equaliser.GetControlMode(), index, value, linkOffset);
    if (!mirror)
        return;
    if (mirror->selectedHandle)
        m_nSelectedHandle = *mirror->selectedHandle;
    SetParam(mirror->index, mirror->value);
}

/// [any] Only raises requests, which the next idle carries out.
void ZIL2Editor::FollowEdit(int index)
{
    switch (index) {
    case kControlChannel:
        m_nSelectedHandle = m_nSelectedHandle % kMaxBands + kMaxBands * GetControlChannel();
        m_bLeftRightCheckPending = true;
        SetUpdateUiPending();
        break;
    case kControlMode:
        m_bLeftRightCheckPending = true;
        SetUpdateUiPending();
        break;
    case kBandType:
    case kFftBands:
    case kHpf0:
    case kHpf0Freq:
    case kHpf1:
    case kHpf1Freq:
    case kLpf0:
    case kLpf0Freq:
    case kLpf1:
    case kLpf1Freq:
        SetUpdateUiPending();
        break;
    case kMidSideMode:
        // The captions, the meter's channels and the analyser's mode are chosen as the panel is built.
        if (IsOn(kMidSideMode) != m_bPanelShowsMidSide)
            SetRefreshPending();
        break;
    default:
        break;
    }
}

/// On the UI thread, at once or at the next idle.
void ZIL2Editor::setParameterInner(long index, float)
{
    if (index == kGuideDisplay && m_pGraph) {
        m_pGraph->Guide().SetGuide(m_equaliser.GetGuideIndex());
        m_pGraph->SetBackgroundDirty(true); // the guide is drawn behind everything
    } else if (index == kWysiwyg) {
        MaybeRebuildForWysiwyg();
    }
}

void ZIL2Editor::valueChanged(CDrawContext* context, CControl* control)
{
    Guarded([&] {
        const ChangeFromGui fromGui(*this);
        valueChangedInner(context, control);
    });
}

void ZIL2Editor::valueChangedInner(CDrawContext* context, CControl* control)
{
    if (!control)
        return;

    KeepTrimsLinked(*control);
    const float v = control->getValue();
    if (HandleChannelButton(*control) || HandleFilterControl(*control)) {
        // done
    } else if (control == m_pResetButton) {
        if (v == 1.0f) // the press; the release does nothing
            Reset();
    } else if (control == m_pBandTypeMenu) {
        // The effect carries each channel's curve over to the new layout.
        m_equaliser.SetParameterFromChoice(kBandType, TruncateToInt(v), kBandTypeSteps);
    } else if (HandleColorControl(*control)) {
        if (control == m_pResetColorsButton)
            return;
    }
    FlipEditor::valueChanged(context, control);
}

/// The other trim moves along, keeping the difference the two had when "Trim Link" was switched on. The control's own
/// parameter is set afterwards, by the framework.
void ZIL2Editor::KeepTrimsLinked(CControl& control)
{
    const int tag = control.getTag();
    if ((tag != kTrimLeft && tag != kTrimRight) || !IsOn(kTrimLink) || !control.isDirty())
        return;
    const float n = control.ConvertValueToParam(control.getValue());
    const float offset = m_equaliser.GetTrimLinkOffset();
    if (tag == kTrimRight)
        SetParam(kTrimLeft, Clamp01(n - offset));
    else
        SetParam(kTrimRight, Clamp01(n + offset));
}

bool ZIL2Editor::HandleChannelButton(const CControl& control)
{
    if (&control != m_pChannelsButton && &control != m_pLinkButton && &control != m_pLeftButton &&
        &control != m_pRightButton)
        return false;

    const bool isOn = control.getValue() != 0;
    int channel = -1;
    if (&control == m_pLeftButton)
        channel = isOn ? 0 : 1;
    else if (&control == m_pRightButton)
        channel = isOn ? 1 : 0;

    if (channel != -1) {
        // Choosing one channel while both are edited together separates them.
        if (!m_bDisplayLeftRight)
            m_equaliser.SetControlMode(kControlSeperate);
        SetParam(kControlChannel, static_cast<float>(channel));
    } else if (&control == m_pChannelsButton) {
        m_equaliser.SetControlMode(isOn ? kControlSnap : kControlSeperate);
    } else {
        m_equaliser.SetControlMode(isOn ? kControlLinked : kControlSeperate);
    }
    m_bLeftRightCheckPending = true;
    SetUpdateUiPending();
    return true;
}

bool ZIL2Editor::HandleFilterControl(const CControl& control)
{
    const int channel = GetControlChannel();
    const float v = control.getValue();
    if (&control == m_pHpfFreqDrag)
        SetParam(kHighPassParams[channel].frequency, FreqToGraphX(v));
    else if (&control == m_pLpfFreqDrag)
        SetParam(kLowPassParams[channel].frequency, FreqToGraphX(v));
    else if (&control == m_pHpfButton)
        SetParam(kHighPassParams[channel].on, v);
    else if (&control == m_pLpfButton)
        SetParam(kLowPassParams[channel].on, v);
    else
        return false;
    return true;
}

bool ZIL2Editor::HandleColorControl(const CControl& control)
{
    if (&control == m_pColorsButton) {
        m_bColorEditing = control.getValue() != 0;
        SetRefreshPending(); // the colour editor takes the graph's place
        return true;
    }
    for (int slot = 0; slot < kNumColourSettings; ++slot) {
        if (&control == m_pColorSlotButtons[slot]) {
            m_nSelectedColorSlot = slot;
            SetUpdateUiPending();
            return true;
        }
    }
    if (&control == m_pColorPicker) {
        m_equaliser.SetPersistantParam(kPersistantParamBase + m_nSelectedColorSlot, control.getValue());
    } else if (&control == m_pResetColorsButton) {
        for (int slot = 0; slot < kNumColourSettings; ++slot) {
            const int index = kPersistantParamBase + slot;
            m_equaliser.SetPersistantParam(index, AZIL2::GetPersistantParamDefault(index));
        }
    } else if (&control == m_pFillButton) {
        m_equaliser.SetPersistantParam(kGraphFill, m_equaliser.IsPersistantParamOn(kGraphFill) ? 0.0f : 1.0f);
    } else {
        return false;
    }
    SetUpdateUiPending();
    return true;
}

/// The factory defaults for every control of the panel but the layout, whatever "Control Mode" is in force: each
/// channel ends with its own defaults. The guide, the preset state and the quality settings stay.
void ZIL2Editor::Reset()
{
    const ScopedFlag resetting(m_bResetting);
    const OAEffectProgram& defaults = *m_equaliser.GetDefaultProgramRecord();
    for (int index = 0; index <= kMidSideMode; ++index) {
        if (index != kBandType)
            SetParam(index, defaults.GetParam(index));
    }
}

void ZIL2Editor::ControlCallbackInner(EControlCallback kind, CControl* control, float a, float b, float)
{
    if (!control || !m_pGraph || control != m_pGraph)
        return;

    switch (kind) {
    case kFreqRangeChanged: {
        const float low = FreqToGraphX(m_pGraph->GetFreqLow());
        const float high = FreqToGraphX(m_pGraph->GetFreqHigh());
        if (low != Param(kGraphMinFreq) || high != Param(kGraphMaxFreq)) {
            SetParam(kGraphMinFreq, low);
            SetParam(kGraphMaxFreq, high);
            UpdateGraph(true);
        }
        break;
    }
    case kDbRangeChanged:
        SetParam(kGraphMinDb, GainDbToValue(m_pGraph->GetDbBottom()));
        SetParam(kGraphMaxDb, GainDbToValue(m_pGraph->GetDbTop()));
        UpdateGraph(true);
        break;
    case kHandleDragged: {
        const int band = TruncateToInt(a);
        if (band >= 0 && band < kMaxBands)
            SetParam(gBandGainParam[GetHandleIndex(band, -1)], Clamp01(GainDbToValue(b)));
        break;
    }
    default:
        break;
    }
}

/// Stores, tells the host and comes back through `setParameter`.
void ZIL2Editor::SetParam(int index, float value)
{
    m_equaliser.SetParameterAutomatedUngated(index, value);
}
