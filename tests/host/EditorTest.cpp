// The built library's editor in a real window of the window system, driven by the real pointer.

#include "tests/desktop/Desktop.h"
#include "tests/desktop/Shell.h"
#include "tests/host/CoveringWindow.h"
#include "tests/host/Reference.h"
#include "tests/host/StoredSettings.h"
#include "tests/host/WindowResources.h"
#include "tools/host/EditorWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using host::EditorWindow;
using host::Plugin;

// Where things are on the front panel, and the colours of a button's two states.
constexpr int kFrontWidth = 581;
constexpr int kFrontHeight = 350;
constexpr ScreenArea kBypassButton{27, 7, 42, 18};
constexpr ScreenArea kUndoButton{77, 7, 22, 18};
constexpr ScreenArea kRedoButton{108, 7, 21, 18};
constexpr ScreenArea kABButton{138, 7, 42, 18};
/// A point in the response graph, and how far up a drag takes it.
constexpr int kGraphX = 250;
constexpr int kGraphY = 150;
/// Far enough to the left of `kGraphX` that a drag at each raises bands of its own.
constexpr int kLowGraphX = 120;
constexpr int kDrawHeight = 40;
constexpr ScreenArea kGraph{32, 35, 472, 228};
/// Beyond the editor's corner, where the pointer is over no editor.
constexpr int kOutsideX = kFrontWidth + 5;
constexpr int kOutsideY = kFrontHeight + 5;
/// The kick drum's guide, the first of a thousand steps, and the marker of its range "Hollowness" with the place where
/// the range's name is written.
constexpr float kKickDrumGuide = 1.0f / 999;
constexpr ScreenArea kHollownessMarker{240, 40, 14, 14};
constexpr ScreenArea kRangeName{67, 228, 80, 15};
/// A window of the host's over the graph's right-hand part, away from the marker, the handle it lights, the read-out
/// and the range's name; and the part of the graph that stays in view.
constexpr ScreenArea kCovered{350, 100, 240, 200};
constexpr ScreenArea kUncoveredGraph{32, 35, kCovered.x - 32, 228};
constexpr ScreenArea kTrimLeftKnob{428, 302, 67, 41};
constexpr ScreenArea kFlipArea{390, 0, 210, 25};
/// On the back, below the about text, and the quality menu with the place of its lowest entry once it is open.
constexpr ScreenArea kReturnButton{109, 78, 360, 20};
constexpr ScreenArea kQualityMenu{250, 105, 78, 16};
constexpr ScreenArea kMinimumQuality{250, 243, 78, 16};
constexpr int kNumBandGains = 270;
constexpr float kFlat = 0.5f;
constexpr uint32_t kButtonOff = 0x3f444b;
constexpr uint32_t kButtonOn = 0xf7962d;
constexpr uint32_t kWhite = 0xffffff;

std::string Centre(ScreenArea area, int dx = 0)
{
    return std::to_string(area.x + dx + area.width / 2) + " " + std::to_string(area.y + area.height / 2);
}

std::string ClickAt(ScreenArea area, int dx = 0)
{
    return "mousemove " + Centre(area, dx) + " click 1";
}

/// A press at (x, y), moves straight up by each of the heights in turn, and a release.
std::string DragUp(int x, int y, std::initializer_list<int> heights)
{
    const auto moveTo = [x](int row) { return "mousemove " + std::to_string(x) + " " + std::to_string(row); };
    std::string commands = moveTo(y) + " mousedown 1";
    for (const int height : heights)
        commands += " " + moveTo(y - height);
    return commands + " mouseup 1";
}

/// The share of pixels that differ.
double Difference(const Screenshot& a, const Screenshot& b)
{
    size_t differing = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        differing += a.pixels[i] != b.pixels[i];
    return static_cast<double>(differing) / static_cast<double>(a.pixels.size());
}

/// The band gains of both channels, in parameter order: left and right of each band. Those of the set in use, or,
/// from the index of its first band, those of the other set.
std::vector<float> Gains(const Plugin& plugin, int first = 0)
{
    std::vector<float> gains(kNumBandGains);
    for (int index = 0; index < kNumBandGains; ++index)
        gains[index] = plugin.Record().getParameter(&plugin.Record(), first + index);
    return gains;
}

bool IsFlat(const std::vector<float>& gains)
{
    return std::all_of(gains.begin(), gains.end(), [](float gain) { return gain == kFlat; });
}

/// Whether some band of each channel has been raised, and each band alike in both channels, as "Snap" edits them.
bool IsRaisedInBothChannels(const std::vector<float>& gains)
{
    bool raised = false;
    for (int index = 0; index < kNumBandGains; index += 2) {
        if (gains[index] != gains[index + 1])
            return false;
        raised = raised || gains[index] > kFlat;
    }
    return raised;
}

/// Effects of the library, each with its editor open in a window of its own, side by side from the screen's corner.
class Editor : public testing::Test {
protected:
    Editor() { ForgetStoredSettings(); }

    struct Instance {
        explicit Instance(const host::SharedLibrary& library, const host::HostName& host = {}) : plugin(library, host)
        {
        }

        Plugin plugin;
        std::unique_ptr<EditorWindow> window;
        ScreenArea area{};
    };

    Instance& Open() { return Open(m_library, {}); }

    Instance& Open(const host::SharedLibrary& library, const host::HostName& host)
    {
        Instance& instance = *m_instances.emplace_back(std::make_unique<Instance>(library, host));
        const int x = static_cast<int>(m_instances.size() - 1) * (kFrontWidth + 10);
        instance.window = std::make_unique<EditorWindow>(instance.plugin, x, 0);
        instance.area = {x, 0, kFrontWidth, kFrontHeight};
        m_desktop.WaitUntil([&] { return Pixel(instance, kBypassButton, 3) == kButtonOff; });
        return instance;
    }

    void Idle()
    {
        for (const auto& instance : m_instances) {
            if (instance->window)
                instance->window->Idle();
        }
    }

    /// An area of the editor, on the screen.
    static ScreenArea On(const Instance& instance, ScreenArea area)
    {
        return {instance.area.x + area.x, instance.area.y + area.y, area.width, area.height};
    }

    /// A point of an area of the editor, a few pixels in from its left edge.
    uint32_t Pixel(const Instance& instance, ScreenArea area, int dx)
    {
        const ScreenArea point{instance.area.x + area.x + dx, instance.area.y + area.y + area.height / 2, 1, 1};
        return m_desktop.Capture(point).At(0, 0);
    }

    /// Runs xdotool with positions relative to the editor's corner.
    void Pointer(const Instance& instance, const std::string& commands)
    {
        m_desktop.Xdotool(Relative(instance, commands));
    }

    /// Chooses the kick drum's guide, with the pointer away from the editor, and returns the graph as it then rests.
    Screenshot ShowGuide(Instance& instance, ScreenArea graph)
    {
        Pointer(instance, "mousemove " + std::to_string(kOutsideX) + " " + std::to_string(kOutsideY));
        const Screenshot plain = m_desktop.Capture(graph);
        instance.plugin.Set("Guide Display", kKickDrumGuide);
        EXPECT_TRUE(m_desktop.WaitUntil([&] { return Difference(m_desktop.Capture(graph), plain) > 0; }));
        return m_desktop.Capture(graph);
    }

    /// Rests the pointer on a marker of the guide, which lights the marker, its range and the nearest handle, and
    /// names the range.
    void HoverMarker(Instance& instance, ScreenArea graph, const Screenshot& resting)
    {
        const ScreenArea name = On(instance, kRangeName);
        const auto named = [&] {
            const Screenshot shot = m_desktop.Capture(name);
            return std::ranges::count(shot.pixels, kWhite) > 0;
        };
        ASSERT_FALSE(named());
        Pointer(instance, "mousemove " + Centre(kHollownessMarker));
        ASSERT_TRUE(m_desktop.WaitUntil(named));
        ASSERT_GT(Difference(m_desktop.Capture(graph), resting), 0);
    }

    /// Turns the editor over and opens the quality menu, whose lowest entry is then on show; `front` is the front as
    /// it was.
    void OpenQualityMenu(Instance& instance, Screenshot* front)
    {
        *front = m_desktop.Capture(instance.area);
        Pointer(instance, ClickAt(kFlipArea));
        ASSERT_TRUE(m_desktop.WaitUntil([&] { return Difference(m_desktop.Capture(instance.area), *front) > 0.1; }));
        const ScreenArea lowestEntry = On(instance, kMinimumQuality);
        const Screenshot closed = m_desktop.Capture(lowestEntry);
        Pointer(instance, ClickAt(kQualityMenu));
        ASSERT_TRUE(m_desktop.WaitUntil([&] { return Difference(m_desktop.Capture(lowestEntry), closed) > 0.2; }));
    }

    /// A click on a button, apart from the click before it so as not to make a double click.
    void Press(const Instance& instance, ScreenArea button) { Pointer(instance, "sleep 0.5 " + ClickAt(button)); }

    /// Clicks A/B and waits until its button shows the switch: its right-hand half, the "B", is lit while set B is in
    /// use.
    void SwitchSets(Instance& instance)
    {
        const auto inB = [&] { return Pixel(instance, kABButton, 3 * kABButton.width / 5) == kButtonOn; };
        const bool toB = !inB();
        Press(instance, kABButton);
        ASSERT_TRUE(m_desktop.WaitUntil([&] { return inB() == toB; }));
    }

    /// Draws a curve in set A and then another one, at lower frequencies, in set B, which is left in use.
    void DrawInAThenInB(Instance& instance, std::vector<float>* drawnInA, std::vector<float>* drawnInB)
    {
        const auto draw = [&](int x, std::vector<float>* drawn) {
            Pointer(instance, "sleep 0.5 " + DragUp(x, kGraphY, {kDrawHeight / 2, kDrawHeight}));
            ASSERT_TRUE(m_desktop.WaitUntil([&] { return IsRaisedInBothChannels(Gains(instance.plugin)); }));
            *drawn = Gains(instance.plugin);
        };
        ASSERT_NO_FATAL_FAILURE(draw(kGraphX, drawnInA));
        ASSERT_NO_FATAL_FAILURE(SwitchSets(instance));
        ASSERT_TRUE(IsFlat(Gains(instance.plugin)));
        ASSERT_NO_FATAL_FAILURE(draw(kLowGraphX, drawnInB));
        ASSERT_NE(*drawnInB, *drawnInA);
    }

    static std::string Relative(const Instance& instance, const std::string& commands)
    {
        // xdotool's "mousemove_relative" would depend on where the last command left the pointer, so each absolute
        // position is moved by the editor's corner here.
        std::string result;
        std::istringstream words(commands);
        for (std::string word; words >> word;) {
            result += word + " ";
            if (word != "mousemove")
                continue;
            int x = 0;
            int y = 0;
            words >> x >> y;
            result += std::to_string(instance.area.x + x) + " " + std::to_string(instance.area.y + y) + " ";
        }
        return result;
    }

    host::SharedLibrary m_library{ZIL2_LIBRARY_PATH};
    /// A copy of the library, which detects its host afresh.
    std::optional<host::SharedLibrary> m_copy;
    std::vector<std::unique_ptr<Instance>> m_instances;
    Desktop m_desktop{[this] { Idle(); }};
};

TEST_F(Editor, AClickOnAButtonSwitchesItsParameterAndItsImage)
{
    Instance& editor = Open();
    m_desktop.SaveForReview(editor.area, "front");

    Pointer(editor, ClickAt(kBypassButton));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return editor.plugin.Get("Bypass") == 1; }));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return Pixel(editor, kBypassButton, 3) == kButtonOn; }));

    Pointer(editor, ClickAt(kBypassButton));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return editor.plugin.Get("Bypass") == 0; }));
}

TEST_F(Editor, AKnobDragIsOneStepToUndo)
{
    Instance& editor = Open();
    const int x = kTrimLeftKnob.x + kTrimLeftKnob.width / 2;
    const int y = kTrimLeftKnob.y + kTrimLeftKnob.height / 2;
    Pointer(editor, DragUp(x, y, {10, 30}));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return editor.plugin.Get("Trim Left") > 0.6f; }));
    m_desktop.SaveForReview(editor.area, "trim-dragged");

    Pointer(editor, ClickAt(kUndoButton));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return editor.plugin.Get("Trim Left") == 0.5f; }));
}

TEST_F(Editor, InNuendoANewInstanceRendersOfflineAsAPresetWithNothingToUndo)
{
    // A library asks only its first host for a name, and the other tests' host has none.
    const std::string path = ZIL2_LIBRARY_PATH;
    const std::string copyPath = TemporaryPath(path.substr(path.rfind('.')));
    std::filesystem::copy_file(path, copyPath);
    m_copy.emplace(copyPath);
    Instance& editor = Open(*m_copy, {"Steinberg", "Nuendo"});
    EXPECT_EQ(editor.plugin.Dispatch(effGetProgram), 0);
    EXPECT_EQ(editor.plugin.Get("Offline Render"), 1);
    EXPECT_EQ(editor.plugin.Get("Is Preset"), 1);

    // Undo twice, apart so as not to make a double click. Bypass is seen to switch once the clicks before it have been
    // handled.
    Pointer(editor,
            ClickAt(kUndoButton) + " sleep 0.5 " + ClickAt(kUndoButton) + " sleep 0.5 " + ClickAt(kBypassButton));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return editor.plugin.Get("Bypass") == 1; }));
    EXPECT_EQ(editor.plugin.Get("Offline Render"), 1) << "there was nothing to undo";
}

TEST_F(Editor, FlipsToTheBackAndReturns)
{
    Instance& editor = Open();
    const Screenshot front = m_desktop.Capture(editor.area);

    Pointer(editor, ClickAt(kFlipArea));
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return Difference(m_desktop.Capture(editor.area), front) > 0.1; }));
    m_desktop.SaveForReview(editor.area, "back");

    Pointer(editor, ClickAt(kReturnButton));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return Difference(m_desktop.Capture(editor.area), front) < 0.001; }));
}

TEST_F(Editor, ACurveDrawnInTheGraphShapesTheAudioAndComesAndGoesWithUndoRedoAndAB)
{
    constexpr float kSampleRate = 48000;
    Instance& editor = Open();
    const host::Stereo input = Noise(9000);
    // A flat curve leaves the audio as it was but for rounding, far below this; one raised band of the finest
    // layout changes white noise by some -25 dB.
    constexpr double kChangeDb = -60;
    const auto audioChanges = [&] {
        const host::Stereo output = editor.plugin.Render(input, kSampleRate);
        return ErrorDb(output[0], input[0]) > kChangeDb && ErrorDb(output[1], input[1]) > kChangeDb;
    };
    ASSERT_FALSE(audioChanges());

    Pointer(editor, DragUp(kGraphX, kGraphY, {kDrawHeight / 2, kDrawHeight}));
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return IsRaisedInBothChannels(Gains(editor.plugin)); }));
    const std::vector<float> drawn = Gains(editor.plugin);
    m_desktop.SaveForReview(editor.area, "curve-drawn");
    EXPECT_TRUE(audioChanges());

    Pointer(editor, ClickAt(kUndoButton));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return IsFlat(Gains(editor.plugin)); }));
    EXPECT_FALSE(audioChanges());
    Pointer(editor, ClickAt(kRedoButton));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return Gains(editor.plugin) == drawn; }));

    // Set B has its own, flat, curve.
    Pointer(editor, ClickAt(kABButton));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return IsFlat(Gains(editor.plugin)); }));
    EXPECT_FALSE(audioChanges());
    Pointer(editor, ClickAt(kABButton));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return Gains(editor.plugin) == drawn; }));
    EXPECT_TRUE(audioChanges());
}

TEST_F(Editor, AQualityChosenOnTheBackIsTakenUp)
{
    Instance& editor = Open();
    const int rating = editor.plugin.ParameterIndex("Quality Mode Rating");
    ASSERT_NE(editor.plugin.Text(effGetParamDisplay, rating), "Minimum");
    const int latencyBefore = editor.plugin.Record().initialDelay;

    Screenshot front;
    ASSERT_NO_FATAL_FAILURE(OpenQualityMenu(editor, &front));
    m_desktop.SaveForReview(editor.area, "quality-menu");
    Pointer(editor, ClickAt(kMinimumQuality));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return editor.plugin.Text(effGetParamDisplay, rating) == "Minimum"; }));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return editor.plugin.Record().initialDelay < latencyBefore; }));
}

TEST_F(Editor, AQualityChosenOnTheBackIsOneUndoStepAfterTheCurveDrawnBeforeIt)
{
    Instance& editor = Open();
    const int rating = editor.plugin.ParameterIndex("Quality Mode Rating");
    ASSERT_EQ(editor.plugin.Text(effGetParamDisplay, rating), "Medium");
    Pointer(editor, DragUp(kGraphX, kGraphY, {kDrawHeight / 2, kDrawHeight}));
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return IsRaisedInBothChannels(Gains(editor.plugin)); }));
    const std::vector<float> drawn = Gains(editor.plugin);

    Screenshot front;
    ASSERT_NO_FATAL_FAILURE(OpenQualityMenu(editor, &front));
    editor.plugin.TakeEditsTold();
    Pointer(editor, ClickAt(kMinimumQuality));
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return editor.plugin.Text(effGetParamDisplay, rating) == "Minimum"; }));
    EXPECT_EQ(editor.plugin.TakeEditsTold(), 1);
    Pointer(editor, ClickAt(kReturnButton));
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return Difference(m_desktop.Capture(editor.area), front) < 0.01; }));

    // Apart, so as not to make a double click.
    Pointer(editor, ClickAt(kUndoButton));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return editor.plugin.Text(effGetParamDisplay, rating) == "Medium"; }));
    EXPECT_EQ(Gains(editor.plugin), drawn);
    Pointer(editor, "sleep 0.5 " + ClickAt(kUndoButton));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return IsFlat(Gains(editor.plugin)); }));
    Pointer(editor, "sleep 0.5 " + ClickAt(kRedoButton) + " sleep 0.5 " + ClickAt(kRedoButton));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return editor.plugin.Text(effGetParamDisplay, rating) == "Minimum"; }));
    EXPECT_EQ(Gains(editor.plugin), drawn);
}

TEST_F(Editor, ANewInstanceStartsFromTheLinkedQualityAsAPresetWithNothingToUndo)
{
    WriteStoredSetting("QR", 50);
    WriteStoredSetting("DM", 3);
    Instance& editor = Open();
    const int rating = editor.plugin.ParameterIndex("Quality Mode Rating");
    EXPECT_EQ(editor.plugin.TakeEditsTold(), 0);
    EXPECT_EQ(editor.plugin.Text(effGetParamDisplay, rating), "High 2");
    EXPECT_EQ(editor.plugin.Get("Dither Mode"), 0.75f);
    EXPECT_EQ(editor.plugin.Get("Is Preset"), 1);

    // Bypass is seen to switch once the clicks before it have been handled.
    Pointer(editor,
            ClickAt(kUndoButton) + " sleep 0.5 " + ClickAt(kUndoButton) + " sleep 0.5 " + ClickAt(kBypassButton));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return editor.plugin.Get("Bypass") == 1; }));
    EXPECT_EQ(editor.plugin.Text(effGetParamDisplay, rating), "High 2") << "there was nothing to undo";
    EXPECT_EQ(editor.plugin.Get("Dither Mode"), 0.75f);
    EXPECT_EQ(ReadStoredSetting("QR"), 50);
}

// However often the first edit of a program is undone and redone, undone it leaves the program untouched.
TEST_F(Editor, UndoRedoUndoOfTheFirstStrokeLeavesTheProgramAPreset)
{
    Instance& editor = Open();
    Pointer(editor, DragUp(kGraphX, kGraphY, {kDrawHeight / 2, kDrawHeight}));
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return IsRaisedInBothChannels(Gains(editor.plugin)); }));
    const std::vector<float> drawn = Gains(editor.plugin);
    EXPECT_EQ(editor.plugin.Get("Is Preset"), 0);

    // Apart, so as not to make a double click.
    Pointer(editor, ClickAt(kUndoButton));
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return IsFlat(Gains(editor.plugin)); }));
    EXPECT_EQ(editor.plugin.Get("Is Preset"), 1);
    Pointer(editor, "sleep 0.5 " + ClickAt(kRedoButton));
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return Gains(editor.plugin) == drawn; }));
    EXPECT_EQ(editor.plugin.Get("Is Preset"), 0);
    Pointer(editor, "sleep 0.5 " + ClickAt(kUndoButton));
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return IsFlat(Gains(editor.plugin)); }));
    EXPECT_EQ(editor.plugin.Get("Is Preset"), 1);
}

// An automation lane may pass any value: the setting takes the nearest choice, and undoing it, with the end of the
// preset, is one step.
TEST_F(Editor, AHostValueBetweenTwoChoicesIsOneStepToUndo)
{
    Instance& editor = Open();
    editor.plugin.Set("WYSIWYG", 0.9f);
    EXPECT_EQ(editor.plugin.Get("WYSIWYG"), 1);
    EXPECT_EQ(editor.plugin.Get("Is Preset"), 0);

    Pointer(editor, ClickAt(kUndoButton));
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return editor.plugin.Get("WYSIWYG") == 0.5f; }));
    EXPECT_EQ(editor.plugin.Text(effGetParamDisplay, editor.plugin.ParameterIndex("WYSIWYG")), "Off");
    EXPECT_EQ(editor.plugin.Get("Is Preset"), 1);
}

// A host's change outside a gesture is one step, with the end of the preset that it caused, however often it is undone
// and redone.
TEST_F(Editor, UndoRedoUndoOfAHostsChangeLeavesTheProgramAPreset)
{
    Instance& editor = Open();
    editor.plugin.Set("Gain L00", 0.7f);
    ASSERT_EQ(editor.plugin.Get("Is Preset"), 0);

    // Each press switches "Is Preset", and the gain must go with it.
    const struct {
        ScreenArea button;
        float isPreset;
        float gain;
    } presses[] = {{kUndoButton, 1, kFlat}, {kRedoButton, 0, 0.7f}, {kUndoButton, 1, kFlat}};
    for (const auto& press : presses) {
        SCOPED_TRACE(&press - presses);
        Press(editor, press.button);
        ASSERT_TRUE(m_desktop.WaitUntil([&] { return editor.plugin.Get("Is Preset") == press.isPreset; }));
        EXPECT_EQ(editor.plugin.Get("Gain L00"), press.gain);
    }
}

// A program is a preset only while neither set holds an edit, whichever set Undo or Redo is pressed in.
TEST_F(Editor, RedoInBAfterAWasUndoneToThePresetEndsThePresetAgain)
{
    Instance& editor = Open();
    std::vector<float> drawnInA, drawnInB;
    ASSERT_NO_FATAL_FAILURE(DrawInAThenInB(editor, &drawnInA, &drawnInB));
    Press(editor, kUndoButton);
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return IsFlat(Gains(editor.plugin)); }));
    ASSERT_NO_FATAL_FAILURE(SwitchSets(editor));
    ASSERT_EQ(Gains(editor.plugin), drawnInA);
    Press(editor, kUndoButton);
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return IsFlat(Gains(editor.plugin)); }));
    EXPECT_EQ(editor.plugin.Get("Is Preset"), 1);

    ASSERT_NO_FATAL_FAILURE(SwitchSets(editor));
    Press(editor, kRedoButton);
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return Gains(editor.plugin) == drawnInB; }));
    m_desktop.SaveForReview(editor.area, "redone-in-b");
    EXPECT_EQ(editor.plugin.Get("Is Preset"), 0);
}

TEST_F(Editor, UndoInAOfItsFirstStrokeLeavesNoPresetWhileBHoldsALaterOne)
{
    Instance& editor = Open();
    std::vector<float> drawnInA, drawnInB;
    ASSERT_NO_FATAL_FAILURE(DrawInAThenInB(editor, &drawnInA, &drawnInB));
    ASSERT_NO_FATAL_FAILURE(SwitchSets(editor));
    ASSERT_EQ(Gains(editor.plugin), drawnInA);

    Press(editor, kUndoButton);
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return IsFlat(Gains(editor.plugin)); }));
    m_desktop.SaveForReview(editor.area, "undone-in-a");
    EXPECT_EQ(Gains(editor.plugin, editor.plugin.ParameterIndex("Gain L00 B")), drawnInB);
    EXPECT_EQ(editor.plugin.Get("Is Preset"), 0);
}

// A host's 0 chooses nothing and leaves the choice in force; Redo gives back the choice that Undo took away.
TEST_F(Editor, RedoGivesBackAQualityChoiceThatTheOtherSetsZeroLeftInForce)
{
    constexpr float kMinimum = 10 / 999.0f;
    constexpr float kRectangular = 0.5f;
    const struct {
        const char* setting;
        float choice;
        const char* before;
        const char* chosen;
        bool undoneToPreset;
        int presses; ///< Of Undo, and then of Redo. A second one finds nothing left, and so changes nothing.
    } rows[] = {
        // Set B's gain ends the preset first, and Undo leaves it ended.
        {"Quality Mode Rating", kMinimum, "Medium", "Minimum", false, 1},
        {"Dither Mode", kRectangular, "Off", "Rectangular", true, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.setting);
        ForgetStoredSettings();
        Instance& editor = Open();
        const int setting = editor.plugin.ParameterIndex(row.setting);
        const auto shows = [&](const char* text) { return editor.plugin.Text(effGetParamDisplay, setting) == text; };
        if (!row.undoneToPreset)
            editor.plugin.Set("Gain L00 B", 0.75f);
        editor.plugin.Set(row.setting, row.choice);
        ASSERT_NO_FATAL_FAILURE(SwitchSets(editor));
        editor.plugin.Set(row.setting, 0);
        EXPECT_TRUE(shows(row.chosen));
        ASSERT_NO_FATAL_FAILURE(SwitchSets(editor));

        for (int press = 0; press < row.presses; ++press)
            Press(editor, kUndoButton);
        ASSERT_TRUE(m_desktop.WaitUntil([&] { return shows(row.before); }));
        EXPECT_EQ(editor.plugin.Get("Is Preset") == 1, row.undoneToPreset);
        for (int press = 0; press < row.presses; ++press)
            Press(editor, kRedoButton);
        EXPECT_TRUE(m_desktop.WaitUntil([&] { return shows(row.chosen); }))
            << "shows " << editor.plugin.Text(effGetParamDisplay, setting);
        EXPECT_EQ(editor.plugin.Get("Is Preset"), 0);
        m_instances.clear();
    }
}

// Undo takes back a setting that this instance took from another linked one as it takes back a choice made here.
TEST_F(Editor, UndoBringsBackTheQualityInForceBeforeOneTakenFromAnotherInstance)
{
    constexpr float kTriangular = 0.75f;
    constexpr float kOff = 0.25f;
    Instance& editor = Open();
    Instance& other = *m_instances.emplace_back(std::make_unique<Instance>(m_library));
    other.plugin.Set("Dither Mode", kTriangular);
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return editor.plugin.Get("Dither Mode") == kTriangular; }));
    EXPECT_EQ(editor.plugin.Get("Is Preset"), 0);

    Pointer(editor, ClickAt(kUndoButton));
    ASSERT_TRUE(m_desktop.WaitUntil([&] { return editor.plugin.Get("Dither Mode") == kOff; }));
    EXPECT_EQ(editor.plugin.Get("Is Preset"), 1);
    // Stored for the machine, as any choice is, and so taken by the other instance.
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return ReadStoredSetting("DM") == 1; }));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return other.plugin.Get("Dither Mode") == kOff; }));
}

TEST_F(Editor, OpeningAndClosingChangesNoParameterAndTellsTheHostOfNoEdit)
{
    for (const float midSide : {0.0f, 1.0f}) { // the right channel, and the side
        SCOPED_TRACE(midSide);
        Instance& instance = *m_instances.emplace_back(std::make_unique<Instance>(m_library));
        Plugin& plugin = instance.plugin;
        // As a project is loaded: its values, and then its program, which leaves nothing to undo.
        plugin.Set("M/S Mode", midSide);
        plugin.Set("Control Channel", 1);
        plugin.Dispatch(effSetProgram, 0, 0);
        plugin.TakeEditsTold();

        {
            host::ParentWindow parent("host", 0, 0, kFrontWidth, kFrontHeight);
            ASSERT_TRUE(plugin.Dispatch(effEditOpen, 0, 0, parent.Handle()));
            for (int i = 0; i < 5; ++i) {
                parent.HandleEvents();
                plugin.Dispatch(effEditIdle);
            }
            plugin.Dispatch(effEditClose);
        }
        plugin.Dispatch(effIdle);
        EXPECT_EQ(plugin.TakeEditsTold(), 0);
        EXPECT_EQ(plugin.Get("Control Channel"), 1);

        // With nothing to undo, the undo button leaves every value as it is. Bypass shows that the click has been
        // taken.
        std::vector<float> values;
        for (int index = 0; index < plugin.Record().numParams; ++index)
            values.push_back(plugin.Record().getParameter(&plugin.Record(), index));
        instance.window = std::make_unique<EditorWindow>(plugin, 0, 0);
        instance.area = {0, 0, kFrontWidth, kFrontHeight};
        ASSERT_TRUE(m_desktop.WaitUntil([&] { return Pixel(instance, kBypassButton, 3) == kButtonOff; }));
        Pointer(instance, ClickAt(kUndoButton) + " " + ClickAt(kBypassButton));
        ASSERT_TRUE(m_desktop.WaitUntil([&] { return plugin.Get("Bypass") == 1; }));
        values[plugin.ParameterIndex("Bypass")] = 1;
        for (int index = 0; index < plugin.Record().numParams; ++index)
            EXPECT_EQ(plugin.Record().getParameter(&plugin.Record(), index), values[index]) << index;
        instance.window.reset();
    }
}

TEST_F(Editor, TheHoverEndsWhenThePointerLeavesTheWindow)
{
    Instance& editor = Open();
    const ScreenArea graph = On(editor, kGraph);
    const Screenshot resting = ShowGuide(editor, graph);

    ASSERT_NO_FATAL_FAILURE(HoverMarker(editor, graph, resting));
    m_desktop.SaveForReview(editor.area, "hover");
    Pointer(editor, "mousemove " + std::to_string(kOutsideX) + " " + std::to_string(kOutsideY));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return Difference(m_desktop.Capture(graph), resting) == 0; }));
}

TEST_F(Editor, TheHoverEndsWhenThePointerMovesOntoAWindowOverTheEditor)
{
    Instance& editor = Open();
    const ScreenArea covered = On(editor, kCovered);
    const CoveringWindow mixer(covered.x, covered.y, covered.width, covered.height);
    const ScreenArea graph = On(editor, kUncoveredGraph);
    const Screenshot resting = ShowGuide(editor, graph);

    ASSERT_NO_FATAL_FAILURE(HoverMarker(editor, graph, resting));
    const int x = kCovered.x + kCovered.width / 2;
    const int y = kCovered.y + kCovered.height / 2;
    Pointer(editor, "mousemove " + std::to_string(x) + " " + std::to_string(y));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return Difference(m_desktop.Capture(graph), resting) == 0; }));
    m_desktop.SaveForReview({editor.area.x, editor.area.y, covered.x + covered.width - editor.area.x,
                             covered.y + covered.height - editor.area.y},
                            "hover-covered");

    // The window keeps its own tracking of the pointer as the pointer moves and rests over it.
    std::string moves;
    for (int step = 1; step <= 5; ++step)
        moves += "mousemove " + std::to_string(x + 5 * step) + " " + std::to_string(y) + " sleep 0.1 ";
    Pointer(editor, moves + "sleep 0.5");
    EXPECT_EQ(mixer.FalseLeaves(), 0);
    EXPECT_EQ(Difference(m_desktop.Capture(graph), resting), 0);
}

TEST_F(Editor, TwoEditorsSideBySideKeepToTheirOwnEffects)
{
    Instance& first = Open();
    Instance& second = Open();
    m_desktop.SaveForReview({0, 0, 2 * kFrontWidth + 10, kFrontHeight}, "side-by-side");

    Pointer(second, ClickAt(kBypassButton));
    EXPECT_TRUE(m_desktop.WaitUntil([&] { return second.plugin.Get("Bypass") == 1; }));
    EXPECT_EQ(first.plugin.Get("Bypass"), 0);
    EXPECT_EQ(Pixel(first, kBypassButton, 3), kButtonOff);
}

TEST_F(Editor, OpeningAndClosingWhileAudioRunsGivesBackAllItTakes)
{
    constexpr int kCycles = 200;
    Instance& instance = *m_instances.emplace_back(std::make_unique<Instance>(m_library));
    instance.plugin.Start(48000);
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<float> left(Plugin::kBlockSize), right(Plugin::kBlockSize);
        while (!stop)
            instance.plugin.Process(left.data(), right.data(), Plugin::kBlockSize);
    });

    // As in a host, the window stays and the editor comes and goes. The first opening loads what all later ones share.
    host::ParentWindow parent("host", 0, 0, kFrontWidth, kFrontHeight);
    const auto openAndClose = [&] {
        ASSERT_TRUE(instance.plugin.Dispatch(effEditOpen, 0, 0, parent.Handle()));
        parent.HandleEvents();
        instance.plugin.Dispatch(effEditIdle);
        instance.plugin.Dispatch(effEditClose);
    };
    openAndClose();
    const int before = CountWindowSystemResources();
    for (int cycle = 0; cycle < kCycles; ++cycle)
        openAndClose();
    const int after = CountWindowSystemResources();
    stop = true;
    audio.join();
    EXPECT_EQ(after, before);
}

} // namespace
