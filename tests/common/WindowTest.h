#pragma once

// What the tests of views in a `FakeWindow` share. For test programs only: it needs GoogleTest.

#include "tests/common/FakeWindow.h"
#include "toolkit/OptionMenu.h"
#include "toolkit/View.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

inline VSTGUI::CPoint CentreOf(const VSTGUI::CRect& area)
{
    return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

inline VSTGUI::CPoint CentreOf(const VSTGUI::CView* view)
{
    return CentreOf(view->getViewSize());
}

/// A press in the middle of a view, and its release.
inline void Click(FakeWindow& window, const VSTGUI::CView* view, int buttons = VSTGUI::kLButton)
{
    window.Click(CentreOf(view), buttons);
}

/// Opens the menu with a click and clicks the entry in its list.
inline void ChooseEntry(FakeWindow& window, VSTGUI::COptionMenu* menu, int entry)
{
    Click(window, menu);
    ASSERT_TRUE(menu->isListOpen());
    window.Click(CentreOf(menu->getEntryRect(entry)));
}

/// Keeps what the window shows, to be looked at, in the folder that ZIL2_SCREENSHOTS names, if it names one.
inline void SaveForReview(const FakeWindow& window, const std::string& name)
{
    if (const char* folder = std::getenv("ZIL2_SCREENSHOTS")) {
        EXPECT_TRUE(window.SavePng(std::string(folder) + "/" + name + ".png"));
    }
}
