#pragma once

#include "toolkit/Control.h"

namespace VSTGUI {

/// Shows the upper half of its bitmap while the value is 0, else the lower half.
class CTwoStateButton : public CControl {
public:
    using CControl::CControl;

    void draw(CDrawContext* context) override;
};

/// A left press switches between 0 and 1.
class COnOffButton : public CTwoStateButton {
public:
    using CTwoStateButton::CTwoStateButton;

    void mouse(CDrawContext* context, CPoint& where, int buttons) override;
};

/// Reports 1 on a left press and 0 on the release, both within one gesture.
class CKickButton : public CTwoStateButton {
public:
    using CTwoStateButton::CTwoStateButton;

    void mouse(CDrawContext* context, CPoint& where, int buttons) override;
};

} // namespace VSTGUI
