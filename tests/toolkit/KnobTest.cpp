/*
 * Operates a knob through simulated drags, wheel turns and clicks, and checks its value, what its
 * listener receives and the gestures the editor records. The knob starts at 0.5 with a default of
 * 0.3, and the expected values follow from 200 pixels of travel for the whole range. Tests that
 * loop over cases set the value back and clear the records first, since both carry over from case
 * to case.
 */
#include "tests/toolkit/Toolkit.h"

#include "toolkit/AnimKnob.h"

using namespace VSTGUI;

namespace {

constexpr int kTag = 7;
constexpr CRect kKnobSize(100, 100, 140, 140);
constexpr CPoint kOnKnob(120, 120);
constexpr float kStart = 0.5f;
constexpr float kDefault = 0.3f;
constexpr float kPixelsForWholeRange = 200;

// One begin and one end, carrying kTag, however many moves lie between them.
const std::vector<std::string> kOneGesture = {"begin 7", "end 7"};

} // namespace

class Knob : public ToolkitTest {
protected:
    Knob()
    {
        knob = Add(std::make_unique<CAnimKnob>(kKnobSize, &listener, kTag, 1, kKnobSize.height(), nullptr));
        knob->setValue(kStart);
        knob->setDefaultValue(kDefault);
    }

    CAnimKnob* knob;
};

TEST_F(Knob, DragsLinearlyAndFinelyWithShiftInOneGesture)
{
    // Steps are absolute positions and the drag starts at {120, 120}: {130, 90} is 10 to the right
    // and 30 up, together 40. Shift counts only for the moves made with it: 50 pixels up to {120,
    // 70} count in full, the next 50 as 10.
    const struct {
        const char* name;
        int buttons;
        std::vector<Step> steps;
        float pixelsUp; ///< Or right; with Shift they count a fifth.
    } drags[] = {
        {"up", kLButton, {{120, 100}}, 20},
        {"right", kLButton, {{160, 120}}, 40},
        {"down in three moves", kLButton, {{120, 130}, {120, 150}, {120, 180}}, -60},
        {"up and right together", kLButton, {{130, 90}}, 40},
        {"with Shift", kLButton | kShift, {{120, 20}}, 100 / 5.0f},
        {"with Shift from halfway", kLButton, {{120, 70}, {{120, 20}, kShift}}, 50 + 50 / 5.0f},
        {"beyond the top", kLButton, {{120, -200}}, 100},
        {"beyond the bottom", kLButton, {{120, 400}}, -100},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(drag.name);
        knob->setValue(kStart);
        listener.values.clear();
        editor.gestures.clear();

        window.Drag(kOnKnob, drag.steps, drag.buttons);

        // 20 pixels up give 0.5 + 20 / 200 = 0.6. For the drags beyond the ends, 100 is enough to
        // reach the limit, where the value must stop.
        const float expected = std::clamp(kStart + drag.pixelsUp / kPixelsForWholeRange, 0.0f, 1.0f);
        EXPECT_NEAR(knob->getValue(), expected, 1e-6);
        // This has to stop the test, because back() on an empty vector is undefined.
        ASSERT_FALSE(listener.values.empty());
        EXPECT_NEAR(listener.values.back(), expected, 1e-6);
        EXPECT_EQ(editor.gestures, kOneGesture);
    }
}

TEST_F(Knob, CoversItsWholeRangeWhateverItIs)
{
    knob->setMin(-12);
    knob->setMax(12);
    knob->setValue(0);

    window.Drag(kOnKnob, {{120, 70}});

    // The range from -12 to 12 spans 24, so 50 of 200 pixels move the value by a quarter of it,
    // from 0 to 6.
    EXPECT_NEAR(knob->getValue(), 24 * 50 / kPixelsForWholeRange, 1e-5);
}

TEST_F(Knob, TakesTheWheelANotchAtATime)
{
    const struct {
        float notches;
        int modifiers;
        // A notch is worth 0.01, a fifth of that with Shift, and 100 notches stop at the end of
        // the range.
        float expected;
    } turns[] = {
        {1, 0, kStart + 0.01f}, {-3, 0, kStart - 0.03f}, {1, kShift, kStart + 0.002f}, {100, 0, 1}, {-100, 0, 0},
    };
    for (const auto& turn : turns) {
        SCOPED_TRACE(testing::Message() << turn.notches << " notches, modifiers " << turn.modifiers);
        knob->setValue(kStart);
        editor.gestures.clear();

        EXPECT_TRUE(window.Wheel(kOnKnob, turn.notches, turn.modifiers));

        EXPECT_NEAR(knob->getValue(), turn.expected, 1e-6);
        EXPECT_EQ(editor.gestures, kOneGesture);
    }
}

TEST_F(Knob, ResetsOnControlClickAlone)
{
    const struct {
        const char* name;
        int buttons;
        // What the listener answers to a click with modifiers; 1 means it has dealt with the
        // click, and the knob must keep its value.
        int listenerTakes;
        float expected;
    } clicks[] = {
        {"Control", kLButton | kControl, 0, kDefault},
        {"Control and Shift", kLButton | kControl | kShift, 0, kStart},
        {"Control, taken by the listener", kLButton | kControl, 1, kStart},
        {"plain", kLButton, 0, kStart},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.name);
        knob->setValue(kStart);
        listener.takesModifierClicks = click.listenerTakes;
        listener.values.clear();

        window.Click(kOnKnob, click.buttons);

        EXPECT_EQ(knob->getValue(), click.expected);
        // The listener hears of a value only in the case that resets; the others must not report
        // one.
        EXPECT_EQ(listener.values.size(), click.expected == kDefault ? 1u : 0u);
    }
}

TEST_F(Knob, ADragWhoseReleaseIsLostEndsAllTheSame)
{
    // The first drag never sees its button released, yet its gesture must be closed before the
    // next drag begins.
    window.LoseNextRelease();
    window.Drag(kOnKnob, {{120, 100}});
    EXPECT_EQ(editor.gestures, kOneGesture);

    window.Drag(kOnKnob, {{120, 80}});
    // The second drag goes on from where the first ended: 20 and 40 pixels make 60, so 0.5 + 0.3 =
    // 0.8.
    EXPECT_NEAR(knob->getValue(), kStart + 60 / kPixelsForWholeRange, 1e-6);
}
