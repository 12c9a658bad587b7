// Parameters, programs, quality, the editor and every dispatcher call, all at once.

#include "tests/desktop/Desktop.h"
#include "tests/host/abuse/AbuseFixture.h"
#include "tools/host/EditorWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

using host::EditorWindow;

namespace {

/// Every parameter and then some, each at every extreme value, then at random.
void SetParametersFrom(Effect& effect, uint32_t seed, bool backwards, const std::atomic<bool>& stop,
                       std::atomic<int>& sweepsDone)
{
    // Each thread has its own generator, because `std::mt19937` may not be shared between threads
    // without a lock.
    Random random(seed);
    std::vector<int> indices;
    for (int index = 0; index < effect.Record().numParams; ++index)
        indices.push_back(index);
    // Indices far outside the range and close to certain limits. One that is also below
    // `numParams` is merely visited twice.
    for (int index : {-1, 599, 2999, 3000, 8999, 9011, 9999, 10001, std::numeric_limits<int>::min(),
                      std::numeric_limits<int>::max()})
        indices.push_back(index);
    for (int index = 9000; index <= 9010; ++index)
        indices.push_back(index);
    // Two threads sweep from opposite ends, so they set different parameters at first and cross on
    // the way.
    if (backwards)
        std::reverse(indices.begin(), indices.end());

    TextBuffer text;
    const auto show = [&](int index) {
        for (const int32_t opcode : {effGetParamDisplay, effGetParamLabel, effGetParamName}) {
            text.Reset();
            effect.Dispatch(opcode, index, 0, text.bytes);
            // Counted here, and judged when the fixture is destroyed. The check holds for bad
            // indices too: whatever the effect answers, it must stay within `kParameterTextSize`.
            gOverlongTexts += !text.IsUntouchedFrom(kParameterTextSize);
        }
    };
    CallIn([&] {
        // This sweep doesn't look at `stop`, so whoever joins the thread waits until it is
        // through: 18 values for each of `numParams` + 21 indices, with three texts read after
        // each.
        for (const int index : indices) {
            for (const float value : kExtremeValues) {
                effect.Set(index, value);
                effect.Record().getParameter(&effect.Record(), index);
                show(index);
            }
        }
        // The test's user interface thread goes on acting until both sweeps have been counted
        // here.
        ++sweepsDone;
        while (!stop) {
            const int index = Pick(random, indices);
            // The even half runs from -0.1 to 1.1, so about one in six of its values lies just
            // outside 0 to 1.
            effect.Set(index, Chance(random, 0.5) ? Pick(random, kExtremeValues)
                                                  : std::uniform_real_distribution(-0.1f, 1.1f)(random));
            if (Chance(random, 0.1))
                show(index);
            if (Chance(random, 0.01))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

// Crossed with `kOddValues` this makes 15 × 8 = 120 calls for each opcode. The two four-character
// codes are the pair that `ActOnce` sends with `effVendorSpecific`, so that call is among them.
constexpr int32_t kOddIndices[] = {std::numeric_limits<int32_t>::min(),
                                   -1,
                                   0,
                                   1,
                                   19,
                                   20,
                                   303,
                                   598,
                                   599,
                                   2999,
                                   3000,
                                   9000,
                                   9011,
                                   FourCharacterCode("stCA"),
                                   std::numeric_limits<int32_t>::max()};
constexpr intptr_t kOddValues[] = {std::numeric_limits<intptr_t>::min(), -1, 0, 1, 19, 20, FourCharacterCode("Whee"),
                                   std::numeric_limits<intptr_t>::max()};
constexpr float kOddOpts[] = {0, 1, -1, 44100, 1e30f, kNaN, kInfinity};
constexpr int32_t kLastOpcode = 80;

/// Every opcode but those that close the effect and open its editor, with odd indices and values, and with no buffer
/// or a valid one: hosts pass a buffer wherever the effect writes text.
void CallEveryOpcode(Effect& effect, Random& random, bool editorIsOpen)
{
    TextBuffer buffer;
    std::vector<int32_t> opcodes{-1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    // Runs from 0 to 100, beyond `kLastOpcode`, so that unknown opcodes are tried as well.
    for (int32_t opcode = 0; opcode <= kLastOpcode + 20; ++opcode)
        opcodes.push_back(opcode);
    for (const int32_t opcode : opcodes) {
        // The other threads still use the effect, so it must not be closed. Opening an editor
        // needs a parent window, which neither a null pointer nor a text is. An open editor
        // belongs to its `EditorWindow`, which has to be the one to close it.
        if (opcode == effClose || opcode == effEditOpen || (editorIsOpen && opcode == effEditClose))
            continue;
        // Names the opcode should a call hang, and starts the watchdog's patience anew for each.
        Watchdog::Step("dispatcher opcode " + std::to_string(opcode));
        for (const int32_t index : kOddIndices) {
            for (const intptr_t value : kOddValues) {
                // The call before may have written to the buffer, which would spoil the check
                // below. It also restores the text of 200 characters for opcodes that read one.
                buffer.Reset();
                const bool withBuffer = Chance(random, 0.5);
                CallIn([&] {
                    // `CallIn` is inside the loops, so that an exception is counted and the next
                    // combination is still tried.
                    effect.Dispatch(opcode, index, value, withBuffer ? buffer.bytes : nullptr, Pick(random, kOddOpts));
                });
                EXPECT_TRUE(buffer.IsUntouchedFrom(RoomFor(opcode))) << opcode << " " << index << " " << value;
            }
        }
    }
}

/// Gives the editor time to draw what it has been told.
void LetDraw(EditorWindow& window)
{
    // At least 36 ms in all. The sleep comes first, so that a timer in the editor may fall due
    // before `Idle` runs.
    for (int turn = 0; turn < 3; ++turn) {
        std::this_thread::sleep_for(std::chrono::milliseconds(12));
        window.Idle();
    }
}

/// Every parameter and stored setting at once at each extreme value, and each sample rate, while the editor shows them.
void ShowExtremes(Effect& effect, EditorWindow& window)
{
    // Parameters are all set before the editor draws, so it meets them together at one extreme,
    // NaN and the infinities included.
    for (const float value : kExtremeValues) {
        Watchdog::Step("showing every parameter at " + std::to_string(value));
        for (int index = 0; index < effect.Record().numParams; ++index)
            effect.Set(index, value);
        for (int index = 9000; index <= 9010; ++index)
            effect.Set(index, value);
        LetDraw(window);
    }
    // The spans let one loop run over two tables of different lengths.
    for (const std::span<const double> rates :
         {std::span<const double>(kSaneRates), std::span<const double>(kInsaneRates)}) {
        for (const double rate : rates) {
            // Sent without suspending first, unlike in `Effect::Start`, so the rate changes under
            // the running audio.
            effect.Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
            LetDraw(window);
        }
    }
}
/// One thing that a host's user interface thread may do.
void ActOnce(Effect& effect, Random& random, std::optional<EditorWindow>& window, Desktop& desktop)
{
    const auto rate = static_cast<float>(Chance(random, 0.8) ? Pick(random, kSaneRates) : Pick(random, kInsaneRates));
    TextBuffer buffer;
    // An open editor gets the pointer in 30% of the turns, and in one of 13 of the rest: 0.3 + 0.7
    // / 13, or about 35%. Without an editor case 1 does nothing.
    switch (window && Chance(random, 0.3) ? 1 : Between(random, 0, 12)) {
    case 0:
        if (window)
            window.reset();
        else
            window.emplace(effect.plugin(), kEditorCorner, kEditorCorner);
        break;
    case 1: { // a drag, a click, a double click or the wheel, anywhere on the editor or off it
        if (!window)
            break;
        const int width = window->Rectangle().right - window->Rectangle().left;
        const int height = window->Rectangle().bottom - window->Rectangle().top;
        const auto at = [&] {
            // For an editor 400 wide, x runs from 10 to 430 while the editor covers 20 to 420, so
            // a point may miss it by up to ten on either side.
            const int x = kEditorCorner + Between(random, -10, width + 10);
            return std::to_string(x) + " " + std::to_string(kEditorCorner + Between(random, -10, height + 10));
        };
        const std::string button = Chance(random, 0.8) ? "1" : "3";
        switch (Between(random, 0, 3)) {
        case 0:
            // Pressed at the first point, dragged through a second and released at a third, each
            // drawn separately, so a drag may start or end off the editor.
            desktop.Xdotool("mousemove " + at() + " mousedown " + button + " mousemove " + at() + " mousemove " + at() +
                            " mouseup " + button);
            break;
        case 1:
            desktop.Xdotool("mousemove " + at() + " click " + button);
            break;
        case 2:
            desktop.Xdotool("mousemove " + at() + " click --repeat 2 --delay 50 1");
            break;
        default:
            desktop.Xdotool("mousemove " + at() + " click " + (Chance(random, 0.5) ? "4" : "5"));
            break;
        }
        break;
    }
    case 2:
        effect.Dispatch(effSetProgram, 0, Chance(random, 0.8) ? Between(random, 0, 19) : Pick(random, kOddValues));
        break;
    case 3:
        // The name sent is the 200 characters of a fresh `TextBuffer`; the reply then overwrites
        // the same buffer.
        effect.Dispatch(effSetProgramName, 0, 0, buffer.bytes);
        effect.Dispatch(effGetProgramName, 0, 0, buffer.bytes);
        break;
    case 4: { // a rating, perhaps the largest with filters in double precision
        static constexpr int kRatings[] = {10, 20, 30, 40, 50, 60, 70, 80, 0, 5, 81, 999};
        // Ratings are sent as a share of 999, the scale that `MakeSane` uses: 30 becomes about
        // 0.03, and 999 becomes 1.
        effect.Set("Quality Mode Rating", static_cast<float>(Pick(random, kRatings)) / 999);
        break;
    }
    case 5:
        // The element type is spelled out because literals of different lengths have different
        // types, and `std::to_array` could not deduce one.
        effect.Set(Pick(random, std::to_array<const char*>(
                                    {"BitDepth", "Dither Mode", "Report Latency", "Offline Render", "WYSIWYG"})),
                   Chance(random, 0.8) ? Pick(random, std::to_array({0.25f, 0.5f, 0.75f, 1.0f}))
                                       : Pick(random, kExtremeValues));
        break;
    case 6:
        effect.Set("Quality Mode Link", Chance(random, 0.5) ? 1.0f : 0.0f);
        break;
    case 7:
        effect.Suspend();
        if (Chance(random, 0.5))
            effect.Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
        effect.Resume();
        // Now and then a second resume with no suspend between, which the effect must bear.
        if (Chance(random, 0.3))
            effect.Resume();
        break;
    case 8:
        effect.Dispatch(effSetSampleRate, 0, 0, nullptr, rate);
        break;
    case 9:
        effect.plugin().SetPlaying(Chance(random, 0.5));
        break;
    case 10:
        if (window) {
            const auto key = Pick(random, std::to_array({0, 1, 4, 6, 7, 11, 12, 13, 14, 22, 24, 37, 38}));
            effect.Dispatch(effEditKeyDown, Between(random, 0, 127), key, nullptr, Chance(random, 0.5) ? 1.0f : 0.0f);
            // The character is drawn again, so the release seldom matches the press.
            effect.Dispatch(effEditKeyUp, Between(random, 0, 127), key);
        }
        effect.Dispatch(effVendorSpecific, FourCharacterCode("stCA"), FourCharacterCode("Whee"), nullptr,
                        Pick(random, kOddOpts));
        break;
    case 11: {
        const int32_t opcode = Between(random, 0, kLastOpcode);
        // The pointer is always null here, and `effEditClose` is left out even without an editor,
        // unlike in `CallEveryOpcode`.
        if (opcode != effClose && opcode != effEditOpen && opcode != effEditClose)
            effect.Dispatch(opcode, Pick(random, kOddIndices), Pick(random, kOddValues), nullptr,
                            Pick(random, kOddOpts));
        break;
    }
    default:
        effect.Dispatch(effIdle);
        break;
    }
    // After each action, so that an open editor handles what it caused, even if this very action
    // opened it.
    if (window)
        window->Idle();
}

TEST_F(Abuse, EverythingAtOnceWhileAudioRuns)
{
    constexpr int kActions = 300;
    ForEachSeed([&](uint32_t seed) {
        // Used by the user interface thread until it is joined, and only then by this one; the
        // crowd gets other seeds.
        Random random(seed);
        Effect effect(*m_library);
        effect.Start(kRate);

        // The order of these declarations matters: the crowd is destroyed first, which joins its
        // threads, then the desktop, whose callback refers to `window`, then the editor, and the
        // effect last.
        std::optional<EditorWindow> window;
        Desktop desktop([&] {
            if (window)
                window->Idle();
        });
        std::atomic<int> sweepsDone{0};
        Crowd crowd;
        // `std::thread` copies its arguments, so the effect, the flag and the counter go by
        // reference: an `Effect` can't be copied, and a copied flag would never be seen to change.
        crowd.Start(ProcessUntil, std::ref(effect), seed + 1, std::cref(crowd.stop));
        crowd.Start(SetParametersFrom, std::ref(effect), seed + 2, false, std::cref(crowd.stop), std::ref(sweepsDone));
        crowd.Start(SetParametersFrom, std::ref(effect), seed + 3, true, std::cref(crowd.stop), std::ref(sweepsDone));

        // As in hosts that give each editor a thread of its own, not the one that made the effect.
        std::thread userInterface([&] {
            // An exception that left the thread's function would end the whole program, so it
            // becomes a failure of this test instead.
            try {
                window.emplace(effect.plugin(), kEditorCorner, kEditorCorner);
                ShowExtremes(effect, *window);
                window.reset();
                CallEveryOpcode(effect, random, false);
                // Ends only when 300 actions are done and both sweeps are through, so slow sweeps
                // mean more actions.
                for (int action = 0; action < kActions || sweepsDone < 2; ++action) {
                    Watchdog::Step("action " + std::to_string(action) + " with seed " + std::to_string(seed));
                    ActOnce(effect, random, window, desktop);
                }
                // The random actions may have left the editor open or closed, and the second pass
                // over the opcodes needs it open.
                if (!window)
                    window.emplace(effect.plugin(), kEditorCorner, kEditorCorner);
                CallEveryOpcode(effect, random, true);
                window.reset();
            } catch (const std::exception& exception) {
                ADD_FAILURE() << exception.what();
            }
        });
        userInterface.join();

        // Before the settings are made sane: the crowd would otherwise change them again, and mix
        // its own blocks into the audio being measured.
        crowd.Stop();
        effect.plugin().SetPlaying(false);
        // The opcodes and actions left program, rate and block size at anything; this sets them
        // again before the comparison with the reference.
        effect.MakeSaneAndExpectExact(random);
    });
}

} // namespace
