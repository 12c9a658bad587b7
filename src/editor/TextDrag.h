#pragma once

#include "editor/DerivedControls.h"

#include <optional>

/// `snprintf` of one number.
void FormatFloat(float value, char* text, size_t capacity, const char* format);

/// A number as text. Dragging up or down and the wheel change it, finely with Shift; Control-click restores the
/// default and a double click opens it for typing.
class CTextDrag : public CTextEditExtended, public virtual MouseMoveAwayHook {
public:
    enum ETextDragType {
        kTextDragLinear,     ///< One wheel step for each step of the drag.
        kTextDragPowerOfTwo, ///< Whole numbers, ten steps to the octave.
        kTextDragLog,        ///< A hundred steps from the minimum to the maximum, which must both be positive.
    };

    /// Each sets what the fields made on this thread take from now on. The formats must outlive those fields.
    /// `kiloFormat`, if any, shows a thousandth of the values from 1000 on.
    static void SetDefaultFormats(const char* format, const char* kiloFormat);
    static void SetDefaultRange(float min, float max, float wheelStep);

    CTextDrag(const CRect& size, CControlListener* listener, int tag, const char* text = nullptr,
              const SharedBitmap& background = nullptr);

    void SetTextDragType(ETextDragType type) { m_nDragType = type; }

    void setValue(float value) override;
    /// The value as shown, so that the effect gets what the user reads; but the exact value while the field holds
    /// a typed number or what fine notches of the wheel left, which may lie between the digits shown.
    float getValue() const override;
    void setText(const char* text) override;
    float ConvertParamToValue(float param) const override;
    float ConvertValueToParam(float value) const override;

    void mouse(CDrawContext* context, CPoint& where, int buttons) override;
    bool onWheel(CDrawContext* context, const CPoint& where, float distance) override;
    virtual void captureMouse(CDrawContext* context, CPoint& where, int buttons);

private:
    /// Notches of the wheel with Shift, counted from the value they began at, so that rounding never adds up. A typed
    /// number begins a run that has no notches yet.
    struct FineRun {
        float start;
        float notches;
        float value;
    };

    void FollowDrag(CDrawContext* context, CPoint& where);
    void TurnFinely(CDrawContext* context, float distance);
    bool HoldsFineValue() const;
    float GetDraggedValue(float startValue, int pixelsUp, bool fine) const;
    void ChangeValue(CDrawContext* context, float value);
    float Limited(float value) const;
    float LogPosition(float value) const;
    float ValueAtLogPosition(float position) const;

    const char* const m_szFormat;
    const char* const m_szKiloFormat;
    ETextDragType m_nDragType = kTextDragLinear;
    std::optional<FineRun> m_fineRun;
};
