// A host that calls the effect back from inside its answers.

#include "tests/desktop/Desktop.h"
#include "tests/host/abuse/AbuseFixture.h"
#include "tools/host/ParentWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace {

/// Calls the effect from inside its own answers, as real hosts do: it restarts the effect when told of a new latency,
/// reads a parameter's text when told of an edit, and does its own idle work when asked to.
struct ReentrantHost {
    // Static because the effect keeps a plain function pointer. The host object is found through
    // the record instead, and questions that need no host are answered even when there is none.
    static intptr_t Answer(AEffect* record, int32_t opcode, int32_t index, intptr_t, void* ptr, float)
    {
        // Both are static because their address is the answer, and the effect reads it after this
        // call has returned.
        static const VstTimeInfo kStopped{};
        static const VstTimeInfo kPlaying{{}, {}, kVstTransportPlaying};
        auto* host = static_cast<ReentrantHost*>(record ? std::atomic_ref(record->user).load() : nullptr);
        const auto call = [record](int32_t called, int32_t calledIndex, intptr_t value, void* text) {
            return record->dispatcher(record, called, calledIndex, value, text, 0);
        };

        switch (opcode) {
        case audioMasterVersion:
            return kVstVersion;
        case audioMasterGetTime:
            return reinterpret_cast<intptr_t>(host && host->playing ? &kPlaying : &kStopped);
        case audioMasterCanDo:
            // Only "acceptIOChanges" is answered with 1, and every other question with 0.
            return std::strcmp(static_cast<const char*>(ptr), "acceptIOChanges") == 0;
        case audioMasterIOChanged:
            if (!host)
                return 0;
            ++host->restarts;
            // Off and on again, nested in the effect's own call to the host. A non-recursive lock
            // that the effect held across that call would deadlock here.
            call(effMainsChanged, 0, 0, nullptr);
            call(effMainsChanged, 0, 1, nullptr);
            return 1;
        case audioMasterAutomate:
        case audioMasterBeginEdit:
        case audioMasterEndEdit: {
            if (!host)
                return 0;
            TextBuffer text;
            call(effGetParamDisplay, index, 0, text.bytes);
            // Adds 1 if the text reached past the size a host has to offer. It is counted rather
            // than asserted, as this runs inside the effect's call.
            gOverlongTexts += !text.IsUntouchedFrom(kParameterTextSize);
            record->getParameter(record, index);
            return 1;
        }
        case audioMasterIdle:
            // Nothing here bounds the depth: an effect that asked for idle time from within
            // effIdle would recurse without end.
            if (host)
                call(effIdle, 0, 0, nullptr);
            return 0;
        default:
            return 0;
        }
    }

    // Atomic because the test writes it while the processing thread may be asking for the time.
    std::atomic<bool> playing{false};
    std::atomic<int> restarts{0};
};

TEST_F(Abuse, AHostThatCallsBackFromInsideItsAnswers)
{
    // Each action is followed by five turns of 10 ms, so 60 actions take at least 3 seconds a
    // seed.
    constexpr int kActions = 60;
    ForEachSeed([&](uint32_t seed) {
        Random random(seed);
        ReentrantHost host;
        // The effect holds a pointer to the host, so the host is declared first and destroyed
        // last.
        Effect effect(*m_library, ReentrantHost::Answer, &host);
        effect.Start(kRate);

        ERect* size = nullptr;
        effect.Dispatch(effEditGetRect, 0, 0, &size);
        ASSERT_NE(size, nullptr);
        const int width = size->right - size->left;
        const int height = size->bottom - size->top;
        host::ParentWindow parent("host", kEditorCorner, kEditorCorner, width, height);
        ASSERT_TRUE(effect.Dispatch(effEditOpen, 0, 0, parent.Handle()));
        const auto idle = [&] {
            parent.HandleEvents();
            effect.Dispatch(effEditIdle);
        };
        Desktop desktop(idle);

        Crowd crowd;
        // The audio gets a seed of its own, because a generator can't be shared between threads
        // without a lock.
        crowd.Start(ProcessUntil, std::ref(effect), seed + 1, std::cref(crowd.stop));
        for (int action = 0; action < kActions; ++action) {
            Watchdog::Step("action " + std::to_string(action) + " with seed " + std::to_string(seed));
            switch (Between(random, 0, 3)) {
            case 0: // applied while the transport stands, with a new latency that the host hears of
                // Draws 10 to 50 in tens: a draw of 3 gives 30 / 999, about 0.03.
                effect.Set("Quality Mode Rating", static_cast<float>(10 * Between(random, 1, 5)) / 999);
                break;
            case 1: { // edits, which the host hears of
                const auto at = [&] {
                    return std::to_string(kEditorCorner + Between(random, 0, width - 1)) + " " +
                           std::to_string(kEditorCorner + Between(random, 0, height - 1));
                };
                // Pressed at one point and released at another, so this is a drag unless both
                // draws agree.
                desktop.Xdotool("mousemove " + at() + " mousedown 1 mousemove " + at() + " mouseup 1");
                break;
            }
            case 2:
                host.playing = Chance(random, 0.5);
                break;
            default:
                effect.Dispatch(effSetProgram, 0, Between(random, 0, 19));
                break;
            }
            for (int turn = 0; turn < 5; ++turn) {
                idle();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        // Processing ends before the editor closes, and the checks below have the effect to
        // themselves.
        crowd.Stop();
        effect.Dispatch(effEditClose);

        host.playing = false;
        // The rating in force can equal at most one of these two, so at least one is a change,
        // whatever the random actions did before.
        for (const int rating : {10, 20}) {
            effect.Set("Quality Mode Rating", static_cast<float>(rating) / 999);
            effect.Resume();
        }
        EXPECT_GT(host.restarts, 0);
        effect.MakeSaneAndExpectExact(random);
    });
}

} // namespace
