#pragma once

#include "editor/ToolkitNames.h"
#include "support/Lock.h"
#include "toolkit/MouseMoveAwayHook.h"

#include <memory>
#include <optional>

class AudioEffect;
class FlipEditor;

/// [ui] A control that finishes its picture in an offscreen and then copies it to the screen.
class COwnerDrawControl : public CControl {
public:
    /// Bound to no parameter. Neither the effect's parameters nor the host ever see this tag.
    static constexpr int kOwnerDrawTag = -1;

    /// `rect` is the control's area, moved to the origin.
    using DrawCallback = void (*)(const CRect& rect, COwnerDrawControl* control, CDrawContext* context);

    /// `editor` and `listener` may be null.
    COwnerDrawControl(const CRect& size, DrawCallback drawCallback, FlipEditor* editor, CControlListener* listener);
    ~COwnerDrawControl() override;

    void draw(CDrawContext* context) override;
    bool attached(CView* parent) override;
    bool removed(CView* parent) override;
    /// For every pass of a drag loop: runs the editor's idle work, at most every 20 ms.
    void doIdleStuff() override;

    /// For drawing on top of the picture once it is on the screen.
    virtual void PostDraw(CDrawContext* /*screenContext*/) {}

protected:
    FlipEditor* const m_pEditor;

private:
    DrawCallback m_drawCallback;
    std::unique_ptr<COffscreenContext> m_pOffscreen; ///< Exists while the control is attached.
    Lock m_drawLock;
    bool m_bInIdle = false;
    std::optional<uint32_t> m_nLastIdleTime;
};

/// [ui] An owner-drawn control whose picture is a cached background with a foreground drawn over it each time.
class CLayeredOwnerDrawControl : public COwnerDrawControl, public virtual MouseMoveAwayHook {
public:
    CLayeredOwnerDrawControl(const CRect& size, FlipEditor* editor, CControlListener* listener);

    bool attached(CView* parent) override;
    bool removed(CView* parent) override;

    /// Takes effect at the next draw, but doesn't ask for one.
    virtual void SetColour(unsigned char red, unsigned char green, unsigned char blue);
    /// Asks for a draw either way.
    void SetBackgroundDirty(bool dirty);

    /// Null without an editor.
    AudioEffect* GetEffect();
    /// 0 without an effect.
    float GetSampleRate();

    void DoOwnerDraw(const CRect& rect, CDrawContext* context);

protected:
    // Both draw in the control's own coordinates.
    virtual void DoOwnerDrawInner(CDrawContext* context) = 0;
    virtual void DoDrawBackground(CDrawContext* /*context*/) {}

    void FillInEffectFromEditor();

    /// The control's area moved to the origin; until the first draw, where the control lies.
    CRect m_drawRect;
    CColor m_colour = kBlackCColor;

private:
    AudioEffect* m_pEffect = nullptr;
    std::unique_ptr<COffscreenContext> m_pBackground; ///< Exists while the control is attached.
    bool m_bBackgroundDirty = true;
};
