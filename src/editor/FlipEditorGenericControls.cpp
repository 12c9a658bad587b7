/*
 * Builds the editor's stock controls and connects them to parameters. Each Add method works out an
 * area, from a bitmap strip or a given rectangle, sets up the control and hands it over to
 * AddControl or AddView. BindControl puts a control in a fixed table and gives it the value that
 * belongs to its tag. Bitmaps come from a small cache keyed by resource id, so controls with the
 * same picture can share one.
 */
#include "editor/FlipEditor.h"

#include "framework/OAEffect.h"
#include "support/Assert.h"

#include <stdexcept>

ZIL2_SOURCE_BANNER("FlipEditorGenericControls");

namespace {

constexpr int kButtonFrames = 2;
constexpr float kKnobZoomFactor = 5;

/// The size of one of the frames that `strip` holds one below the other.
CRect FrameAt(const CPoint& where, const CBitmap& strip, int frames)
{
    // `frames` must be above zero. A strip 40 wide and 60 high with 2 frames gives an area of 40
    // by 30.
    return CRect(0, 0, strip.getWidth(), strip.getHeight() / frames).movedTo(where);
}

} // namespace

SharedBitmap FlipEditor::GetBitmap(int resourceId)
{
    // Only the first m_nGenericBitmapsAdded entries are in use, so the search stops there.
    for (int i = 0; i < m_nGenericBitmapsAdded; ++i) {
        if (m_GenericBitmaps[i].id == resourceId)
            return m_GenericBitmaps[i].bitmap;
    }

    const auto bitmap = std::make_shared<CBitmap>(resourceId);
    bitmap->setTransparentColor(kBlackCColor);
    // When the cache is full the caller still gets its bitmap, to keep for itself.
    if (ZIL2_ASSERT(m_nGenericBitmapsAdded < NUM_GENERIC_BITMAPS, "FlipEditor::GetBitmap"))
        m_GenericBitmaps[m_nGenericBitmapsAdded++] = {bitmap, resourceId};
    return bitmap;
}

CFrame& FlipEditor::RequireFrame()
{
    // Throwing here lets callers use the reference without a test of their own.
    if (!frame)
        throw std::runtime_error("The editor is closed");
    return *frame;
}

std::optional<int> FlipEditor::UseGenericControlSlot()
{
    if (!ZIL2_ASSERT(m_nGenericControlsAdded < NUM_GENERIC_CONTROLS, "FlipEditor::UseGenericControlSlot"))
        return std::nullopt;
    // Hands out the index before counting it, so the slots in use are 0 to m_nGenericControlsAdded
    // - 1.
    return m_nGenericControlsAdded++;
}

// A control that finds the table full still shows, but doesn't follow its parameter.
void FlipEditor::EnterInControlTable(CControl* control)
{
    if (const std::optional<int> slot = UseGenericControlSlot())
        m_pGenericControls[*slot] = control;
}

void FlipEditor::BindControl(CControl* control, int tag)
{
    if (!control)
        return;
    EnterInControlTable(control);
    SetValuesFromTag(control, tag);
}

void FlipEditor::SetValuesFromTag(CControl* control, int tag)
{
    if (!control)
        return;

    // An unbound tag, or a missing effect, leaves the control at 0. The conversion is the
    // control's own: a CTextDrag uses its drag type and range, so those must be set before this
    // runs.
    const bool isBound = IsBoundTag(tag) && m_pEffect;
    control->setTag(tag);
    control->setValue(isBound ? control->ConvertParamToValue(GetValueOfTag(tag)) : 0);
    // Other bound tags have no default taken from the program record, so the control keeps the one
    // it has.
    if (isBound && m_pEffect->isHostParameter(tag))
        control->setDefaultValue(control->ConvertParamToValue(m_pEffect->GetDefaultProgramRecord()->GetParam(tag)));
}

COnOffButtonExtended* FlipEditor::AddOnOffButton(const CPoint& where, int bitmapId, int tag)
{
    const SharedBitmap bitmap = GetBitmap(bitmapId);
    const CRect size = FrameAt(where, *bitmap, kButtonFrames);
    return AddControl(std::make_unique<COnOffButtonExtended>(size, this, tag, bitmap), tag);
}

CKickButton* FlipEditor::AddKickButton(const CPoint& where, int bitmapId, int tag)
{
    const SharedBitmap bitmap = GetBitmap(bitmapId);
    const CRect size = FrameAt(where, *bitmap, kButtonFrames);
    return AddControl(std::make_unique<CKickButton>(size, this, tag, bitmap), tag);
}

CAnimKnob* FlipEditor::AddAnimKnob(const CPoint& where, int bitmapId, int tag, int frames)
{
    const SharedBitmap strip = GetBitmap(bitmapId);
    const CRect size = FrameAt(where, *strip, frames);
    // The knob gets the number of frames and the height of one, which is how it finds a frame
    // within the strip.
    auto knob = std::make_unique<CAnimKnob>(size, this, tag, frames, size.height(), strip);
    knob->setZoomFactor(kKnobZoomFactor);
    knob->setTransparency(true);
    return AddControl(std::move(knob), tag);
}

CStaticText* FlipEditor::AddStaticText(const CRect& size, const char* text, CFont font, CTxtFace face,
                                       CHoriTxtAlign align)
{
    auto label = std::make_unique<CStaticText>(size, text, font, face);
    label->setHoriAlign(align);
    return AddControl(std::move(label), kNoParamTag);
}

CTextButton* FlipEditor::AddTextButton(const CRect& size, const char* text, CFont font, CTxtFace face, int tag)
{
    // Goes through AddView and enters the table by hand, so no value is read from the parameter
    // here, unlike in BindControl.
    CTextButton* button = AddView(std::make_unique<CTextButton>(size, this, text, font, face, true));
    button->setTag(tag);
    EnterInControlTable(button);
    return button;
}

COptionMenuExtended* FlipEditor::AddOptionMenu(const CRect& size, const char* const* items, int tag)
{
    auto menu = std::make_unique<COptionMenuExtended>(size, this, tag);
    // The list ends with a null pointer, and a null list gives an empty menu.
    for (; items && *items; ++items)
        menu->addEntry(*items);
    // The value is the entry's index, so three entries give a maximum of 2. With fewer than two,
    // the maximum is left alone instead of becoming 0 or -1.
    if (menu->getNbEntries() > 1)
        menu->setMax(static_cast<float>(menu->getNbEntries() - 1));
    menu->setFontColor(kBlackCColor);
    menu->setBackColor(kWhiteCColor);
    return AddControl(std::move(menu), tag);
}

CColorPicker* FlipEditor::AddColorPicker(const CRect& size, int tag)
{
    return AddControl(std::make_unique<CColorPicker>(size, this, this, tag), tag);
}

CTextDrag* FlipEditor::AddTextDrag(const CRect& size, int tag, CFont font, CTxtFace face, int bitmapId,
                                   CTextDrag::ETextDragType type)
{
    const SharedBitmap background = bitmapId != kNoBitmap ? GetBitmap(bitmapId) : nullptr;
    // The constructor takes its formats, range and wheel step from the calling thread's defaults,
    // so SetDefaultFormats and SetDefaultRange must be called before this, on the same thread.
    auto field = std::make_unique<CTextDrag>(size, this, tag, nullptr, background);
    field->SetTextDragType(type);
    field->setFont(font);
    field->setTxtFace(face);
    field->setBackColor(kBlackCColor);
    return AddControl(std::move(field), tag);
}
