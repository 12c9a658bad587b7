#pragma once

#include "toolkit/View.h"

namespace VSTGUI {

class CControl;

class CControlListener {
public:
    /// [ui] The user has changed the control's value.
    virtual void valueChanged(CDrawContext* context, CControl* control) = 0;
    /// [ui] A press with a modifier key. Any answer but 0 keeps the control from handling it.
    virtual int controlModifierClicked(CDrawContext*, CControl*, int /*buttons*/) { return 0; }

protected:
    ~CControlListener() = default;
};

/// [ui] A view with a value. It is dirty, too, while the value differs from the one last drawn.
class CControl : public CView {
public:
    explicit CControl(const CRect& size, CControlListener* listener = nullptr, int tag = 0,
                      const SharedBitmap& background = nullptr);

    /// Neither limits the value nor tells the listener.
    virtual void setValue(float value) { m_value = value; }
    virtual float getValue() const { return m_value; }
    /// Limits the value to the range. NaN becomes the minimum.
    void bounceValue();

    void setMin(float min) { m_min = min; }
    float getMin() const { return m_min; }
    void setMax(float max) { m_max = max; }
    float getMax() const { return m_max; }
    void setDefaultValue(float value) { m_defaultValue = value; }
    float getDefaultValue() const { return m_defaultValue; }
    void setWheelInc(float step) { m_wheelInc = step; }
    float getWheelInc() const { return m_wheelInc; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    CControlListener* getListener() const { return m_listener; }

    /// Tell the editor, with the tag, that a gesture starts or ends.
    void beginEdit();
    void endEdit();

    /// Keeps the editor going during a drag.
    virtual void doIdleStuff();
    /// On a left press with Control alone, restores the default value in a gesture of its own and answers true.
    virtual bool checkDefaultValue(CDrawContext* context, int buttons);

    /// Between a parameter's 0..1 and the control's range; linear unless overridden.
    virtual float ConvertParamToValue(float param) const;
    virtual float ConvertValueToParam(float value) const;

    bool isDirty() const override;
    void setDirty(bool dirty = true) override;

protected:
    /// Whether the press being handled is the second of a double click.
    bool isDoubleClick();
    /// `valueChanged`, if there is a listener.
    void notifyListener(CDrawContext* context);
    /// Whether `buttons` hold a modifier and the listener's `controlModifierClicked` takes the press for itself.
    bool listenerTakesPress(CDrawContext* context, int buttons);
    /// A whole gesture: `beginEdit`, `setValue`, `notifyListener`, `endEdit`.
    void editValue(CDrawContext* context, float value);

    /// `beginEdit` and `endEdit` around its own lifetime.
    class Gesture {
    public:
        explicit Gesture(CControl& control) : m_control(control) { m_control.beginEdit(); }
        ~Gesture();
        Gesture(const Gesture&) = delete;
        Gesture& operator=(const Gesture&) = delete;

    private:
        CControl& m_control;
    };

    float m_value = 0;

private:
    CControlListener* const m_listener;
    int m_tag;
    float m_drawnValue = 0;
    float m_min = 0;
    float m_max = 1;
    float m_defaultValue = 0.5f;
    float m_wheelInc = 0.01f;
};

} // namespace VSTGUI
