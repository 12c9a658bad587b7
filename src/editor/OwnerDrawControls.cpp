/*
 * Draws controls without flicker by finishing the picture in an offscreen before copying it to the
 * screen. In a layered control, draw reaches DoOwnerDraw through the callback; this renews the
 * cached background if it is dirty, copies it and lets the subclass draw the foreground on top.
 * The offscreens are made in attached and released in removed.
 */
#include "editor/OwnerDrawControls.h"

#include "editor/FlipEditor.h"
#include "platform/Clock.h"
#include "support/Assert.h"
#include "support/ScopedFlag.h"
#include "vst/AudioEffect.h"

ZIL2_SOURCE_BANNER("OwnerDrawControls");

namespace {

constexpr uint32_t kDragIdleIntervalMs = 20;

void CLayered_OwnerDraw(const CRect& rect, COwnerDrawControl* control, CDrawContext* context)
{
    // The cast holds because only CLayeredOwnerDrawControl's constructor passes this callback.
    static_cast<CLayeredOwnerDrawControl*>(control)->DoOwnerDraw(rect, context);
}

} // namespace

COwnerDrawControl::COwnerDrawControl(const CRect& size, DrawCallback drawCallback, FlipEditor* editor,
                                     CControlListener* listener)
    : CControl(size, listener, kOwnerDrawTag), m_pEditor(editor), m_drawCallback(drawCallback)
{
}

COwnerDrawControl::~COwnerDrawControl()
{
    // Waits for a draw in progress on another thread before the callback is cleared.
    const LockHolder hold(&m_drawLock);
    m_drawCallback = nullptr;
}

void COwnerDrawControl::draw(CDrawContext* context)
{
    const LockHolder hold(&m_drawLock);
    if (!m_drawCallback || !m_pOffscreen)
        return;

    // The offscreen starts at the origin: a 40 by 20 control at (100, 50) is drawn into (0, 0, 40,
    // 20), then copied to its real place.
    m_drawCallback(m_size.movedTo({0, 0}), this, m_pOffscreen.get());
    m_pOffscreen->copyFrom(context, m_size);
    // Must follow the copy, which would otherwise cover what it draws.
    PostDraw(context);
    setDirty(false);
}

bool COwnerDrawControl::attached(CView* parent)
{
    m_pOffscreen = std::make_unique<COffscreenContext>(getWidth(), getHeight());
    return CControl::attached(parent);
}

bool COwnerDrawControl::removed(CView* parent)
{
    m_pOffscreen.reset();
    return CControl::removed(parent);
}

void COwnerDrawControl::doIdleStuff()
{
    const uint32_t now = platform::TickCount();
    // The flag stops idle work from starting itself again. The unsigned difference survives a wrap
    // of the counter: from 0xFFFFFFFA to 10 is 16 ms, so that pass is skipped.
    if (m_bInIdle || (m_nLastIdleTime && now - *m_nLastIdleTime < kDragIdleIntervalMs))
        return;

    m_nLastIdleTime = now;
    const ScopedFlag inIdle(m_bInIdle);
    CControl::doIdleStuff();
}

CLayeredOwnerDrawControl::CLayeredOwnerDrawControl(const CRect& size, FlipEditor* editor, CControlListener* listener)
    : COwnerDrawControl(size, CLayered_OwnerDraw, editor, listener), m_drawRect(size)
{
}

bool CLayeredOwnerDrawControl::attached(CView* parent)
{
    const bool result = COwnerDrawControl::attached(parent);
    m_pBackground = std::make_unique<COffscreenContext>(getWidth(), getHeight());
    // The new offscreen holds no picture yet, so the first draw has to fill it.
    m_bBackgroundDirty = true;
    return result;
}

bool CLayeredOwnerDrawControl::removed(CView* parent)
{
    m_pBackground.reset();
    return COwnerDrawControl::removed(parent);
}

void CLayeredOwnerDrawControl::DoOwnerDraw(const CRect& rect, CDrawContext* context)
{
    m_drawRect = rect;
    // Fetched anew for each draw, whereas GetEffect asks the editor only while it holds no effect.
    FillInEffectFromEditor();

    if (m_pBackground) {
        if (m_bBackgroundDirty) {
            DoDrawBackground(m_pBackground.get());
            m_bBackgroundDirty = false; // Only now, since drawing the background may set the colour.
        }
        m_pBackground->copyFrom(context, rect);
    }
    DoOwnerDrawInner(context);
}

void CLayeredOwnerDrawControl::SetColour(unsigned char red, unsigned char green, unsigned char blue)
{
    m_colour = {red, green, blue};
    // The cached background may have been drawn in the old colour.
    m_bBackgroundDirty = true;
}

void CLayeredOwnerDrawControl::SetBackgroundDirty(bool dirty)
{
    m_bBackgroundDirty = dirty;
    setDirty(true);
}

void CLayeredOwnerDrawControl::FillInEffectFromEditor()
{
    m_pEffect = m_pEditor ? m_pEditor->getEffect() : nullptr;
}

AudioEffect* CLayeredOwnerDrawControl::GetEffect()
{
    if (!m_pEffect)
        FillInEffectFromEditor();
    return m_pEffect;
}

float CLayeredOwnerDrawControl::GetSampleRate()
{
    const AudioEffect* effect = GetEffect();
    return effect ? effect->getSampleRate() : 0;
}
