#include "framework/IdlePacing.h"
#include "tests/editor/Product.h"

#include <functional>

class TextDrag : public EditorTest {
protected:
    void DragDown(const CView* field, int pixels, int buttons = kLButton)
    {
        const CPoint from = CentreOf(field);
        window.Drag(from, {from + CPoint(0, pixels)}, buttons);
    }

    /// A field from 0 to 1000 that shows whole numbers, bound to nothing.
    CTextDrag* AddWholeNumberField()
    {
        CTextDrag::SetDefaultFormats("%.0f", nullptr);
        CTextDrag::SetDefaultRange(0, 1000, 1);
        return editor.getFrame()->addView(std::make_unique<CTextDrag>(CRect(300, 200, 340, 212), nullptr, kNoParamTag));
    }

    CTextDrag* AddPowerOfTwoField()
    {
        CTextDrag* field = AddWholeNumberField();
        field->SetTextDragType(CTextDrag::kTextDragPowerOfTwo);
        return field;
    }
};

// The host hears of each value the field shows once, however the pointer wobbles within a step, and even while
// the editor idles too seldom to draw the field between two movements.
TEST_F(TextDrag, TellsTheHostOnlyOfValuesThatChanged)
{
    gIdleRate = kLimitedIdleRateMs;
    effect.setParameter(kParamGain, kDefaultGain);
    host.TakeCalls();
    const CPoint from = CentreOf(editor.gainText);
    std::vector<Step> steps;
    for (const int down : {1, 2, 3, 4, 5, 4, 5, 6, 7, 8, 7})
        steps.emplace_back(from + CPoint(0, down));

    window.Drag(from, steps);

    const std::vector<float> told = AutomationIn(host.TakeCalls(), kParamGain);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NEAR(told[0], 0.49f, 1e-6);
    EXPECT_NEAR(told[1], 0.48f, 1e-6);
}

TEST_F(TextDrag, MovesAStepForEveryThreePixelsOrThirtyWithShift)
{
    const struct {
        int pixelsDown;
        int buttons;
        float gain;
        const char* shown;
    } drags[] = {
        {2, kLButton, 0.5f, "0.50"},
        {3, kLButton, 0.49f, "0.49"},
        {-3, kLButton, 0.51f, "0.51"},
        {60, kLButton, 0.3f, "0.30"},
        {-29, kLButton | kShift, 0.5f, "0.50"},
        {-30, kLButton | kShift, 0.51f, "0.51"},
        {-300, kLButton, 1, "1.00"},
        {300, kLButton, 0, "0.00"},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(testing::Message() << drag.pixelsDown << " pixels down, buttons " << drag.buttons);
        effect.setParameter(kParamGain, kDefaultGain);

        DragDown(editor.gainText, drag.pixelsDown, drag.buttons);

        EXPECT_NEAR(effect.getParameter(kParamGain), drag.gain, 1e-6);
        EXPECT_STREQ(editor.gainText->getText(), drag.shown);
    }
}

// 10 Hz × 3000 ^ position, rounded as shown; the effect gets what is shown.
TEST_F(TextDrag, ALogarithmicFieldCrossesItsRangeInAHundredSteps)
{
    const struct {
        int pixelsDown;
        double hertz;
        const char* shown;
    } drags[] = {
        {-3, 593, "593"}, {3, 506, "506"}, {-150, 30000, "30.0k"}, {-600, 30000, "30.0k"}, {600, 10, "10"},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(testing::Message() << drag.pixelsDown << " pixels down");
        effect.setParameter(kParamFrequency, kDefaultFrequencyParam);

        DragDown(editor.frequencyText, drag.pixelsDown);

        EXPECT_STREQ(editor.frequencyText->getText(), drag.shown);
        EXPECT_NEAR(effect.getParameter(kParamFrequency), FrequencyParam(drag.hertz), 1e-6);
    }
}

TEST_F(TextDrag, ControlClickAloneRestoresTheDefault)
{
    const struct {
        int buttons;
        float gain;
    } clicks[] = {{kLButton | kControl, kDefaultGain}, {kLButton | kControl | kShift, 0.8f}, {kLButton, 0.8f}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(testing::Message() << "buttons " << click.buttons);
        effect.setParameter(kParamGain, 0.8f);
        host.TakeCalls();

        Click(editor.gainText, click.buttons);

        EXPECT_EQ(effect.getParameter(kParamGain), click.gain);
        EXPECT_EQ(GesturesIn(host.TakeCalls()), "begin 1, end 1");
    }
}

TEST_F(TextDrag, TheWheelMovesFieldsAndKnobsWhetherTheWindowOrTheHostTurnsIt)
{
    const struct {
        const char* name;
        std::function<const CView*()> control;
        float notches;
        int modifiers;
        float gain;
    } turns[] = {
        {"the field", [&] { return editor.gainText; }, 1, 0, kDefaultGain + 0.01f},
        {"the field with Shift", [&] { return editor.gainText; }, 10, kShift, kDefaultGain + 0.01f},
        {"the knob", [&] { return editor.gainKnob; }, -1, 0, kDefaultGain - 0.01f},
        {"the knob with Shift", [&] { return editor.gainKnob; }, 1, kShift, kDefaultGain + 0.002f},
    };
    for (const bool fromHost : {false, true}) {
        for (const auto& turn : turns) {
            SCOPED_TRACE(testing::Message() << turn.name << (fromHost ? ", from the host" : ", from the window"));
            effect.setParameter(kParamGain, kDefaultGain);
            const CPoint where = CentreOf(turn.control());

            if (fromHost) {
                window.Move(where, turn.modifiers);
                EXPECT_EQ(Dispatch(effVendorSpecific, FourCharacterCode("stCA"), FourCharacterCode("Whee"), nullptr,
                                   turn.notches),
                          1);
            } else {
                EXPECT_TRUE(window.Wheel(where, turn.notches, turn.modifiers));
            }

            EXPECT_NEAR(effect.getParameter(kParamGain), turn.gain, 1e-6);
        }
    }
}

// Ten rungs to the octave, each rung the whole number below its power of two; Shift gives way to plain steps.
TEST_F(TextDrag, APowerOfTwoFieldClimbsALadderOfWholeNumbers)
{
    CTextDrag* field = AddPowerOfTwoField();
    const struct {
        float start;
        int pixelsDown;
        int buttons;
        const char* shown;
    } drags[] = {
        {0, 30, kLButton, "0"},
        {0, -3, kLButton, "1"},
        {0, -30, kLButton, "1"},
        {0, -33, kLButton, "2"},
        {0, -51, kLButton, "3"},
        {0, -75, kLButton, "5"},
        {0, -93, kLButton, "8"},
        {0, -183, kLButton, "64"},
        {64, 3, kLButton, "59"},
        {64, 30, kLButton, "32"},
        {64, -30, kLButton, "128"},
        {64, -9, kLButton | kShift, "67"},
        {64, 300, kLButton | kShift, "0"},
        {512, -60, kLButton, "1000"},
    };
    for (const auto& drag : drags) {
        SCOPED_TRACE(testing::Message() << drag.start << ", " << drag.pixelsDown << " pixels down");
        field->setValue(drag.start);

        DragDown(field, drag.pixelsDown, drag.buttons);

        EXPECT_STREQ(field->getText(), drag.shown);
    }
}

// A drag starts from the rung that the value lies on, or between the two it lies between, so that a wobble shorter
// than a step keeps the value and each step moves one rung. Rung k is 2^(k/10), truncated; several low rungs give
// the same number, and a value starts from the lowest of them.
TEST_F(TextDrag, APowerOfTwoFieldStartsFromTheRungOfItsOwnValue)
{
    CTextDrag* field = AddPowerOfTwoField();
    const struct {
        float start;
        const char* oneStepUp;   // the rung above
        const char* oneStepDown; // the rung below
    } values[] = {
        {3, "3", "2"},         // rung 16; 17 still gives 3, 15 gives 2
        {5, "5", "4"},         // rung 24
        {8, "8", "7"},         // rung 30
        {100, "103", "97"},    // between rungs 66 and 67
        {103, "111", "97"},    // rung 67
        {64, "68", "59"},      // rung 60
        {181, "194", "168"},   // rung 75
        {1000, "1000", "955"}, // between rungs 99 and 100, which the maximum holds back
        {0.5f, "1", "0"},      // between 0 and rung 0
    };
    for (const auto& value : values) {
        for (const int pixelsDown : {-2, -1, 1, 2}) {
            SCOPED_TRACE(testing::Message() << value.start << ", " << pixelsDown << " pixels down");
            field->setValue(value.start);
            const std::string shown = field->getText();

            DragDown(field, pixelsDown);

            EXPECT_EQ(field->getText(), shown);
        }
        SCOPED_TRACE(testing::Message() << value.start);
        field->setValue(value.start);
        DragDown(field, -3);
        EXPECT_STREQ(field->getText(), value.oneStepUp);
        field->setValue(value.start);
        DragDown(field, 3);
        EXPECT_STREQ(field->getText(), value.oneStepDown);
    }
}

// A tenth of a step lies between the digits that the field shows; the field keeps it exactly and tells the host.
TEST_F(TextDrag, TheWheelWithShiftMovesATenthOfAStepAndTurningBackReturnsToTheStart)
{
    const struct {
        int up;
        int down;
        float gain;
        const char* shown;
    } turns[] = {
        {1, 0, 0.501f, "0.50"}, {5, 0, 0.505f, "0.50"}, {10, 0, 0.51f, "0.51"}, {12, 0, 0.512f, "0.51"},
        {4, 2, 0.502f, "0.50"}, {12, 12, 0.5f, "0.50"}, {0, 7, 0.493f, "0.49"}, {600, 1, 0.999f, "1.00"},
    };
    for (const auto& turn : turns) {
        SCOPED_TRACE(testing::Message() << turn.up << " notches up, then " << turn.down << " down");
        effect.setParameter(kParamGain, kDefaultGain);
        host.TakeCalls();
        const CPoint where = CentreOf(editor.gainText);

        for (int notch = 0; notch < turn.up; ++notch)
            window.Wheel(where, 1, kShift);
        for (int notch = 0; notch < turn.down; ++notch)
            window.Wheel(where, -1, kShift);

        EXPECT_NEAR(effect.getParameter(kParamGain), turn.gain, 1e-6);
        EXPECT_STREQ(editor.gainText->getText(), turn.shown);
        if (turn.up < 100) { // each notch that moved the value
            EXPECT_EQ(AutomationIn(host.TakeCalls(), kParamGain).size(), static_cast<size_t>(turn.up + turn.down));
        }
    }
}

// Escape, and an edit that takes no text, leave the field as it was: its exact value, and the run of fine notches.
TEST_F(TextDrag, AnEditThatTakesNoTextKeepsTheValueThatFineNotchesLeft)
{
    const struct {
        const char* name;
        std::function<void()> end;
    } ends[] = {
        {"Escape", [&] { window.Type("12\x1b"); }},
        {"Enter with nothing typed", [&] { window.Type("\n"); }},
        {"text that holds no number", [&] { window.Type("abc\n"); }},
        {"a click elsewhere",
         [&] {
             window.Click({300, 150});
         }},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        effect.setParameter(kParamGain, kDefaultGain);
        const CPoint where = CentreOf(editor.gainText);
        for (int notch = 0; notch < 3; ++notch)
            window.Wheel(where, 1, kShift);
        host.TakeCalls();

        window.DoubleClick(where);
        ASSERT_TRUE(window.HasKeyboard());
        end.end();
        ASSERT_FALSE(window.HasKeyboard());
        EXPECT_NEAR(effect.getParameter(kParamGain), 0.503f, 1e-6);
        EXPECT_STREQ(editor.gainText->getText(), "0.50");
        EXPECT_TRUE(AutomationIn(host.TakeCalls(), kParamGain).empty());

        window.Wheel(where, 1, kShift);
        EXPECT_NEAR(effect.getParameter(kParamGain), 0.504f, 1e-6);
        for (int notch = 0; notch < 4; ++notch)
            window.Wheel(where, -1, kShift);
        EXPECT_NEAR(effect.getParameter(kParamGain), kDefaultGain, 1e-6);
    }
}

// A typed number is the field's value, however many more digits it has than the field shows: the host hears of it
// once, the field shows it rounded, and fine notches go on from it.
TEST_F(TextDrag, ATypedNumberIsTheValueThatFineNotchesGoOnFrom)
{
    CTextDrag* unbound = AddWholeNumberField();
    const struct {
        const char* name;
        CTextDrag* field;
        int notchesBefore; // up, with Shift
        const char* keys;
        float value;
        const char* shown;
        float valueANotchDown; // with Shift
        const char* shownANotchDown;
    } entries[] = {
        {"more digits than shown", editor.gainText, 0, "0.2437\n", 0.2437f, "0.24", 0.2427f, "0.24"},
        {"after fine notches", editor.gainText, 1, "0.2\n", 0.2f, "0.20", 0.199f, "0.20"},
        {"a field bound to nothing", unbound, 0, "12.7\n", 12.7f, "13", 12.6f, "13"},
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        const bool bound = entry.field == editor.gainText;
        effect.setParameter(kParamGain, kDefaultGain);
        const CPoint where = CentreOf(entry.field);
        for (int notch = 0; notch < entry.notchesBefore; ++notch)
            window.Wheel(where, 1, kShift);
        host.TakeCalls();

        window.DoubleClick(where);
        window.Type(entry.keys);

        EXPECT_NEAR(entry.field->getValue(), entry.value, 1e-5);
        EXPECT_STREQ(entry.field->getText(), entry.shown);
        const std::vector<float> told = AutomationIn(host.TakeCalls(), kParamGain);
        ASSERT_EQ(told.size(), bound ? 1u : 0u);
        if (bound) {
            EXPECT_NEAR(told[0], entry.value, 1e-5);
        }

        window.Wheel(where, -1, kShift);

        EXPECT_NEAR(entry.field->getValue(), entry.valueANotchDown, 1e-5);
        EXPECT_STREQ(entry.field->getText(), entry.shownANotchDown);
        if (bound) {
            EXPECT_NEAR(effect.getParameter(kParamGain), entry.valueANotchDown, 1e-5);
        }
    }
}
