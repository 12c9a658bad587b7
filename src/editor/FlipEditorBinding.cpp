/*
 * Carries changes between the controls and the effect, in both directions. A control's change
 * arrives in `valueChanged`, which requests a flip or passes it to the quality menus, the A/B
 * buttons or the bound parameter. A change from the effect arrives in `setParameter`, which shows
 * it at once if it can and otherwise leaves the tag for `idle`.
 */
#include "editor/FlipEditor.h"

#include "framework/OAEffect.h"

void FlipEditor::valueChanged(CDrawContext*, CControl* control)
{
    if (!control)
        return;

    // A flip removes every control, including the one that is reporting here, so it is only
    // requested and left to `idle`.
    if (control == m_pFlipButton || (control == m_pReturnButton && m_nBackViewType == kBackViewAbout)) {
        RequestFlip(kFlipDelayMs);
    } else if (m_pEffect && !HandleQualityMenu(*control)) {
        HandleABButtons(*control);
        SendToEffect(*control);
    }
}

void FlipEditor::HandleABButtons(const CControl& control)
{
    const bool isOn = control.getValue() != 0;
    if (&control == m_pABButton) {
        // Switches only when button and effect disagree: a button at 1 switches while the set is
        // 0, but not while it is 1.
        if (isOn != (m_pEffect->GetABSet() != 0))
            m_pEffect->SwitchABProgram();
        UpdateABControls();
    } else if (&control == m_pCopyButton) {
        if (isOn)
            m_pEffect->CopyAtoB();
        UpdateABControls();
    }
}

void FlipEditor::SendToEffect(CControl& control)
{
    if (!IsBoundTag(control.getTag()))
        return;

    control.setDirty(true);
    // The mark covers the whole call, so what the effect calls back on this thread finds
    // `GetIsChangeFromGui` true. The control isn't touched afterwards, as the host may have closed
    // the editor meanwhile.
    const ChangeFromGui fromGui(*this);
    m_pEffect->setParameterAutomated(control.getTag(), control.ConvertValueToParam(control.getValue()));
}

void FlipEditor::ControlCallback(EControlCallback kind, CControl* control, float a, float b, float c)
{
    const ChangeFromGui fromGui(*this);
    ControlCallbackInner(kind, control, a, b, c);
}

void FlipEditor::setParameter(long index, float value)
{
    if (!m_bIsOpen || !IsBoundTag(index))
        return;

    const int tag = static_cast<int>(index);
    // Only the tag is kept. `idle` asks the effect for the value, so it shows the one that is
    // current by then.
    if (!TryShowParameterNow(tag, value))
        m_pendingTags.Add(tag);
}

bool FlipEditor::TryShowParameterNow(int index, float value)
{
    if (!IsUiThread())
        return false;

    // Asked again under the lock, since another thread may have closed the editor in between.
    const TryLockHolder hold(&m_editorLock2);
    // Only tries for the lock, so the UI thread never waits here; a failed try, like a side under
    // construction, leaves the change to `idle`.
    if (!hold || !IsUiThread() || m_bBuildingView)
        return false;

    ShowParameter(index, value);
    return true;
}

void FlipEditor::ShowPendingParameters()
{
    m_pendingTags.TakeEach([this](int tag) {
        if (m_pEffect)
            ShowParameter(tag, GetValueOfTag(tag));
    });
}

void FlipEditor::ShowParameter(int index, float value)
{
    // Goes through the whole table, since several controls may share a tag, and each converts the
    // parameter to its own range.
    for (int i = 0; i < m_nGenericControlsAdded; ++i) {
        CControl* control = m_pGenericControls[i];
        if (control->getTag() == index) {
            control->setValue(control->ConvertParamToValue(value));
            control->setDirty(true);
        }
    }
    setParameterInner(index, value);
}

float FlipEditor::GetValueOfTag(int tag) const
{
    return tag < kPersistantParamBase ? m_pEffect->getParameter(tag) : m_pEffect->GetPersistantParam(tag);
}

void FlipEditor::UpdateABControls()
{
    if (m_pABButton && m_pEffect)
        m_pABButton->setValue(m_pEffect->GetABSet() != 0 ? 1 : 0);
}

void FlipEditor::UpdateUndoRedoControls()
{
    if (!m_pEffect)
        return;

    // Without both bitmaps a button keeps its background.
    const auto show = [this](CControl* button, bool isPossible, int bitmapId, int disabledBitmapId) {
        if (button && bitmapId != kNoBitmap && disabledBitmapId != kNoBitmap)
            button->setBackground(GetBitmap(isPossible ? bitmapId : disabledBitmapId));
    };
    show(m_pUndoButton, m_pEffect->CanUndo(), m_nUndoBitmapId, m_nUndoDisabledBitmapId);
    show(m_pRedoButton, m_pEffect->CanRedo(), m_nRedoBitmapId, m_nRedoDisabledBitmapId);
}

bool FlipEditor::setKnobMode(int)
{
    return AEffGUIEditor::setKnobMode(kLinearMode);
}
