/*
 * Checks a drop-down menu from the outside, by clicking, dragging and pressing keys in a fake
 * window and then looking at the menu, its listener and its editor's record of gestures. The
 * fixture puts one menu of three entries into the frame, and the tests keep only raw pointers to
 * what they add. The tests of choosing and closing send a table of ways through the same checks,
 * setting the value and clearing the gestures in each round so that no way is judged by what the
 * one before it left.
 */
#include "tests/toolkit/Toolkit.h"

#include "toolkit/Buttons.h"
#include "toolkit/OptionMenu.h"

#include <functional>

using namespace VSTGUI;

namespace {

// `kOneGesture` spells this number out, so the two must change together.
constexpr int kTag = 3;
constexpr CRect kMenuSize(150, 100, 250, 118);
constexpr CColor kFontColour{255, 255, 0};
constexpr CColor kBackColour{0, 0, 80};
/// Left of an entry's text, where the mark of the current entry goes.
constexpr int kMarkColumns = 12;

// Compared as a whole, so a missing end, a second pair or the wrong order fails.
const std::vector<std::string> kOneGesture = {"begin 3", "end 3"};

} // namespace

class OptionMenu : public ToolkitTest {
protected:
    COptionMenu* AddMenu(const CRect& size, const std::vector<std::string>& entries)
    {
        auto added = std::make_unique<COptionMenu>(size, &listener, kTag);
        for (const std::string& entry : entries)
            added->addEntry(entry.c_str());
        // The value is the index of the current entry, so three entries give a maximum of 2.
        // `entries` must not be empty, as `size() - 1` is unsigned and would wrap.
        added->setMax(static_cast<float>(entries.size() - 1));
        added->setFontColor(kFontColour);
        added->setBackColor(kBackColour);
        return Add(std::move(added));
    }

    CPoint EntryCentre(int index) const { return CentreOf(menu->getEntryRect(index)); }

    // Counts only exact matches with the font colour in the row's first 12 columns. It reads what
    // the window shows, so `Draw` has to come first.
    int CountMarkPixels(int index) const
    {
        const CRect row = menu->getEntryRect(index);
        int count = 0;
        for (int y = row.top; y < row.bottom; ++y)
            for (int x = row.left; x < row.left + kMarkColumns; ++x)
                count += window.ColorAt({x, y}) == kFontColour;
        return count;
    }

    // Initialised after the base class, whose constructor has opened the editor, so there is a
    // frame to add to.
    COptionMenu* menu = AddMenu(kMenuSize, {"One", "Two", "Three"});
};

TEST_F(OptionMenu, ChoosesAnEntryInOneGesture)
{
    // The drag works out its target before the press, while the list is still closed, so
    // `getEntryRect` has to answer then too.
    const struct {
        const char* name;
        std::function<void()> choose;
    } ways[] = {
        {"click, then click the entry",
         [this] {
             window.Click(CentreOf(kMenuSize));
             // A failure here leaves only the lambda; the checks after `choose` still run.
             ASSERT_TRUE(menu->isListOpen());
             window.Click(EntryCentre(2));
         }},
        {"press, drag to the entry and release", [this] { window.Drag(CentreOf(kMenuSize), {EntryCentre(2)}); }},
        {"click, then Down, Down and Enter",
         [this] {
             // Entry 0 is current at this point, so two Downs lead over 1 to 2.
             window.Click(CentreOf(kMenuSize));
             for (const auto key : {KeyEvent::kDown, KeyEvent::kDown, KeyEvent::kEnter})
                 window.PressKey(key);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Starting from 0 makes entry 2 a real change. The records are cleared afterwards, so that
        // nothing from this call counts.
        menu->setValue(0);
        listener.values.clear();
        editor.gestures.clear();

        way.choose();

        EXPECT_FALSE(menu->isListOpen());
        EXPECT_EQ(menu->getCurrentIndex(), 2);
        // One report only: passing over entry 1 on the way must not be told to the listener.
        EXPECT_EQ(listener.values, std::vector<float>{2});
        EXPECT_EQ(editor.gestures, kOneGesture);
        EXPECT_FALSE(window.HasKeyboard());
    }
}

TEST_F(OptionMenu, MarksItsCurrentEntry)
{
    for (int current = 0; current < menu->getNbEntries(); ++current) {
        SCOPED_TRACE(testing::Message() << "entry " << current);
        menu->setValue(static_cast<float>(current));
        window.Click(CentreOf(kMenuSize));
        // The click only changes the menu's state; the pixels are there to count once the frame
        // has drawn.
        Draw();

        for (int index = 0; index < menu->getNbEntries(); ++index) {
            if (index == current) {
                EXPECT_GT(CountMarkPixels(index), 3);
            } else {
                // This also fails if an entry's text reaches into the columns kept for the mark.
                EXPECT_EQ(CountMarkPixels(index), 0) << "entry " << index;
            }
        }
        // Closes the list, so that the click of the next round opens it again.
        window.PressKey(KeyEvent::kEscape);
    }
}

TEST_F(OptionMenu, OpensInsideTheWindow)
{
    const std::vector<std::string> kLongEntries = {"A rather long entry, wider than its menu", "B", "C"};
    // Their menu spans 130 to 148 of a height of 300, leaving 130 pixels above and 152 below.
    // Twelve rows as tall as the menu would take 216, so neither side is demanded.
    const std::vector<std::string> kTwelveEntries(12, "Entry");
    enum Place { kBelow, kAbove, kAnywhere };
    const struct {
        const char* name;
        CRect size;
        const std::vector<std::string>& entries;
        Place place;
    } menus[] = {
        {"top left", {0, 0, 80, 18}, kLongEntries, kBelow},
        {"at the bottom", {10, 282, 90, 300}, kLongEntries, kAbove},
        {"at the right edge", {340, 120, 400, 138}, kLongEntries, kBelow},
        {"in the bottom right corner", {340, 282, 400, 300}, kLongEntries, kAbove},
        {"too long for either side", {10, 130, 90, 148}, kTwelveEntries, kAnywhere},
    };
    for (const auto& tried : menus) {
        SCOPED_TRACE(tried.name);
        COptionMenu* opened = AddMenu(tried.size, tried.entries);

        window.Click(CentreOf(tried.size));

        ASSERT_TRUE(opened->isListOpen());
        const CRect first = opened->getEntryRect(0);
        const CRect last = opened->getEntryRect(opened->getNbEntries() - 1);
        // A rectangle equals its intersection with the editor's only if it lies wholly inside.
        EXPECT_EQ(first.intersected(GestureEditor::kSize), first);
        EXPECT_EQ(last.intersected(GestureEditor::kSize), last);
        if (tried.place == kBelow) {
            EXPECT_GE(first.top, tried.size.bottom);
        } else if (tried.place == kAbove) {
            EXPECT_LE(last.bottom, tried.size.top);
        }
        window.PressKey(KeyEvent::kEscape);
        // Each round removes its menu once the list is closed, so the next one meets only the
        // fixture's own menu. `opened` isn't used after this.
        Frame().removeView(opened);
    }
}

TEST_F(OptionMenu, ClosesWithoutChoosingOnAClickOutside)
{
    // Apart from the fixture's listener, so that `listener.values` can only tell of the menu.
    RecordingListener buttonListener;
    constexpr CRect kButtonSize(20, 20, 60, 40);
    COnOffButton* button = Add(std::make_unique<COnOffButton>(kButtonSize, &buttonListener, 4));

    // The click on the menu lands 5 above its centre (200, 109), at (200, 104), still within its
    // 100 to 118.
    const struct {
        const char* name;
        std::function<void()> close;
    } ways[] = {
        {"a click on the background",
         [&] {
             window.Click({350, 250});
         }},
        {"a click on another control", [&] { window.Click(CentreOf(kButtonSize)); }},
        {"a click on the menu itself", [&] { window.Click(CentreOf(kMenuSize) + CPoint(0, -5)); }},
        {"Escape", [&] { window.PressKey(KeyEvent::kEscape); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        menu->setValue(1);
        window.Click(CentreOf(kMenuSize));
        ASSERT_TRUE(menu->isListOpen());
        // Cleared once the list is open, so the check below sees only the gestures that closing
        // makes.
        editor.gestures.clear();

        way.close();

        EXPECT_FALSE(menu->isListOpen());
        EXPECT_FALSE(window.HasKeyboard());
        EXPECT_EQ(menu->getCurrentIndex(), 1);
        // Not cleared between rounds, so this covers `setValue` and the opening click as well.
        EXPECT_TRUE(listener.values.empty());
        EXPECT_TRUE(editor.gestures.empty());
        EXPECT_EQ(button->getValue(), 0) << "the click that closes goes no further";
    }
}
