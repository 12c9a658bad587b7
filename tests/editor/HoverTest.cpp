/*
 * Checks the underline and the cursor that follow the pointer over a text button, within one
 * editor and between two open at once. The moves go through fake windows, and the result is read
 * from the button's label and the window's cursor. The return button exists only on the back, so
 * both tests flip there first.
 */
#include "tests/editor/Product.h"

class Hover : public EditorTest {
protected:
    static bool IsUnderlined(ProductEditor& shown)
    {
        return (shown.ReturnButton()->GetLabel().getTxtFace() & kUnderlineFace) != 0;
    }
};

TEST_F(Hover, ATextButtonIsUnderlinedWhileThePointerIsOverIt)
{
    ShowOtherSide();
    const CPoint onButton = CentreOf(editor.ReturnButton());
    // Still on the button, which reaches 180 pixels to either side of its centre.
    const CPoint elsewhereOnIt = onButton + CPoint(100, 0);
    const CPoint onBackground(20, 200);
    const CPoint onMenu = CentreOf(editor.QualityMenus()[0]);

    window.Move(onButton);
    EXPECT_TRUE(IsUnderlined(editor));
    EXPECT_EQ(window.Cursor(), kCursorHand);
    window.Move(elsewhereOnIt);
    EXPECT_TRUE(IsUnderlined(editor));
    window.Move(onBackground);
    EXPECT_FALSE(IsUnderlined(editor));
    EXPECT_EQ(window.Cursor(), kCursorArrow);
    window.Move(onButton);
    window.Move(onMenu);
    EXPECT_FALSE(IsUnderlined(editor));

    // The flip that the button asks for destroys it; the next moves must reach nothing of it.
    window.Move(onButton);
    window.Click(onButton);
    IdleAfter(2 * FlipEditor::kFlipDelayMs);
    ASSERT_TRUE(editor.IsFrontShown());
    window.Move(onBackground);
    window.Move(CentreOf(ProductEditor::kFlipRect));
    EXPECT_EQ(window.Cursor(), kCursorHand);
}

TEST_F(Hover, TwoEditorsSideBySideKeepTheirHoversApart)
{
    FakeWindow otherWindow;
    // Declared after its window and so destroyed before it: the editor closes while the window
    // still exists.
    ProductEffect otherEffect;
    ProductEditor& other = otherEffect.Editor();
    AEffect* record = otherEffect.getAeffect();
    ::Dispatch(*record, effEditOpen, 0, 0, otherWindow.Parent());

    ShowOtherSide();
    otherWindow.Click(CentreOf(ProductEditor::kFlipRect));
    // ShowOtherSide() idles only the fixture's editor, so the second one needs a wait and an idle
    // call of its own.
    fake.clock.Advance(2 * FlipEditor::kFlipDelayMs);
    ::Dispatch(*record, effEditIdle);
    ASSERT_FALSE(editor.IsFrontShown());
    ASSERT_FALSE(other.IsFrontShown());

    window.Move(CentreOf(editor.ReturnButton()));
    // Both buttons are now hovered at once, which a hover state shared between the editors could
    // not hold.
    otherWindow.Move(CentreOf(other.ReturnButton()));
    EXPECT_TRUE(IsUnderlined(editor));
    EXPECT_TRUE(IsUnderlined(other));

    otherWindow.Move({20, 200});
    EXPECT_TRUE(IsUnderlined(editor)) << "a move in another window is none of this editor's";
    EXPECT_FALSE(IsUnderlined(other));

    window.Move({20, 200});
    EXPECT_FALSE(IsUnderlined(editor));
}
