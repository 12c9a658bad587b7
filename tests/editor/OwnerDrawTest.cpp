/*
 * Checks that an owner-drawn control repaints its background layer only on request, and that its
 * idle work is limited in rate. A small control counts how often each layer is drawn, and idle
 * calls to the editor trigger the drawing.
 */
#include "tests/editor/Product.h"

#include "editor/OwnerDrawControls.h"

namespace {

constexpr CRect kSize(200, 100, 260, 140);

/// Fills its background with its colour, and counts the layers that it draws.
class LayeredControl final : public CLayeredOwnerDrawControl {
public:
    using CLayeredOwnerDrawControl::CLayeredOwnerDrawControl;

    int backgrounds = 0;
    int foregrounds = 0;

private:
    void DoDrawBackground(CDrawContext* context) override
    {
        ++backgrounds;
        context->fillArea(m_drawRect, m_colour);
    }
    void DoOwnerDrawInner(CDrawContext*) override { ++foregrounds; }
};

} // namespace

class OwnerDraw : public EditorTest {
protected:
    // The frame owns the control and this pointer only borrows it. The base constructor has opened
    // the editor by now, so the frame exists.
    LayeredControl* control = editor.getFrame()->addView(std::make_unique<LayeredControl>(kSize, &editor, nullptr));
};

TEST_F(OwnerDraw, TheBackgroundIsDrawnOnlyWhenMarkedDirty)
{
    Idle();
    EXPECT_EQ(control->backgrounds, 1);
    EXPECT_EQ(control->foregrounds, 1);

    // Marks the control but not its background: only the foreground count rises.
    control->setDirty(true);
    Idle();
    EXPECT_EQ(control->backgrounds, 1);
    EXPECT_EQ(control->foregrounds, 2);

    control->SetColour(0, 200, 0);
    Idle();
    EXPECT_EQ(control->foregrounds, 2) << "a new colour alone asks for no drawing";

    control->SetBackgroundDirty(true);
    Idle();
    EXPECT_EQ(control->backgrounds, 2);
    EXPECT_EQ(control->foregrounds, 3);
    EXPECT_EQ(window.ColorAt(kSize.topLeft() + CPoint(5, 5)), CColor(0, 200, 0));
}

TEST_F(OwnerDraw, ADragLoopRunsTheEditorsIdleWorkAtMostEvery20Ms)
{
    int hostIdles = 0;
    // The comparison adds 1 for an idle call to the host and 0 for others.
    host.onCall = [&](const FakeHost::Call& call) { hostIdles += call.opcode == audioMasterIdle; };

    control->doIdleStuff();
    EXPECT_EQ(hostIdles, 1);
    fake.clock.Advance(5);
    control->doIdleStuff();
    EXPECT_EQ(hostIdles, 1);
    // Now 25 ms after the call that last reached the host, past the limit of 20.
    fake.clock.Advance(20);
    control->doIdleStuff();
    EXPECT_EQ(hostIdles, 2);
}
