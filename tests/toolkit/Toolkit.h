#pragma once

#include "tests/common/FakePlatform.h"
#include "tests/common/FakeWindow.h"
#include "tests/common/WindowTest.h"
#include "toolkit/AEffGUIEditor.h"
#include "toolkit/Control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// An editor of nothing but a frame, which notes the gestures of its controls.
class GestureEditor final : public VSTGUI::AEffGUIEditor {
public:
    static constexpr VSTGUI::CRect kSize{0, 0, 400, 300};

    GestureEditor() : AEffGUIEditor(nullptr) {}
    ~GestureEditor() override { close(); }

    bool open(void* parentWindow) override
    {
        AEffGUIEditor::open(parentWindow);
        createFrame(kSize);
        return true;
    }

    void beginEdit(int tag) override { gestures.push_back("begin " + std::to_string(tag)); }
    void endEdit(int tag) override { gestures.push_back("end " + std::to_string(tag)); }

    std::vector<std::string> gestures;
};

/// Notes every value that a control reports.
class RecordingListener final : public VSTGUI::CControlListener {
public:
    void valueChanged(VSTGUI::CDrawContext*, VSTGUI::CControl* control) override
    {
        values.push_back(control->getValue());
    }
    int controlModifierClicked(VSTGUI::CDrawContext*, VSTGUI::CControl*, int) override { return takesModifierClicks; }

    std::vector<float> values;
    int takesModifierClicks = 0;
};

/// A frame in a fake window, with a listener for its controls.
class ToolkitTest : public testing::Test {
protected:
    using CPoint = VSTGUI::CPoint;
    using CRect = VSTGUI::CRect;
    using Step = FakeWindow::Step;

    ToolkitTest() { editor.open(window.Parent()); }

    VSTGUI::CFrame& Frame() { return *editor.getFrame(); }

    template <class View>
    View* Add(std::unique_ptr<View> view)
    {
        return Frame().addView(std::move(view));
    }

    /// Draws what is dirty and shows it in the window.
    void Draw() { Frame().idle(); }

    FakeClock clock;
    FakeWindow window;
    RecordingListener listener;
    GestureEditor editor;
};
