/*
 * Supplies the small effect, the recording editor and the fixture that the framework's tests
 * share. Calls go in through the effect's methods or `Dispatch`; what comes out is collected in
 * `changes`, in the editor's `echoes` and by the fake host. The effect's constructor empties its
 * two lists last, so a test sees only what it caused itself.
 */
#pragma once

#include "framework/OAEffect.h"
#include "tests/common/FakeHost.h"
#include "tests/common/FakePlatform.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

/// An editor that only notes what it is told.
class TestEditor final : public AEffEditor, public EditorLink {
public:
    using AEffEditor::AEffEditor;

    bool getRect(ERect**) override { return false; }
    // The answer shows through the dispatcher, so a test can tell a wheel call that arrived from
    // one that didn't.
    bool onWheel(float distance) override { return distance > 0; }
    bool GetIsOpen() const override { return isShown; }
    bool GetIsChangeFromGui() const override { return false; }
    void setParameter(long index, float value) override { echoes.emplace_back(index, value); }
    void SetUpdateUiPending() override {}
    void SetUndoRedoUpdatePending() override { ++undoRedoUpdates; }
    void SetQMUpdatePending() override {}
    void SetRefreshPending() override {}

    // Atomic, because the idle worker may ask `GetIsOpen` while a test changes it.
    std::atomic<bool> isShown{false};
    std::vector<std::pair<long, float>> echoes;
    int undoRedoUpdates = 0;
};

/// The least product: four parameters, of which three are in both A/B sets, and one stored setting. It doubles its
/// input.
class TestEffect final : public OAEffect {
public:
    static constexpr int kLiveParams = 4;
    static constexpr int kSetB = kLiveParams;
    // The 4 live parameters, then 3 more from `kSetB` that hold the set not in use: 0 pairs with
    // 4, 1 with 5 and 2 with 6. Parameter 3 has no partner.
    static constexpr int kHostParams = 7;
    static constexpr int kSetting = kPersistantParamBase;

    struct Change {
        int index;
        float from;
        float to;

        bool operator==(const Change&) const = default;
    };

    TestEffect() : OAEffect(FakeHost::Callback, kLiveParams, kHostParams - kLiveParams)
    {
        // The setting's count, name and default come before `InitProgramsAndParameters`, and the
        // editor is installed before its lists are cleared.
        m_nNumPersistantParams = 1;
        m_pPersistantParamNames[0] = "Setting";
        InitPersistantParam(kSetting, 0.25f);
        InstallEditor(std::make_unique<TestEditor>(this));
        InitProgramsAndParameters();
        changes.clear();
        Editor().echoes.clear();
    }
    // The worker calls `fxIdleInner`, which uses `onIdle`. It must be stopped here, as both are
    // gone by the time the base destructor runs.
    ~TestEffect() override { StopIdleThread(); }

    using OAEffect::StartIdleThread;
    using OAEffect::StopIdleThread;

    // The cast holds because the constructor installs a TestEditor.
    TestEditor& Editor() { return static_cast<TestEditor&>(*getEditor()); }

    void processReplacing(float** inputs, float** outputs, int sampleFrames) override
    {
        for (int channel = 0; channel < kNumChannels; ++channel) {
            for (int i = 0; i < sampleFrames; ++i)
                outputs[channel][i] = 2 * inputs[channel][i];
        }
    }

    std::vector<Change> changes; ///< Those that changed a value.
    std::function<void()> onIdle;

private:
    void ParameterChanged(int index, bool differs) override
    {
        // The snapshot still has the value from before the change at this point, so both ends can
        // be noted. Stored settings lie above `kHostParams` and are left out.
        if (differs && index < kHostParams)
            changes.push_back({index, GetSnapshotParam(index), getParameter(index)});
    }
    void fxIdleInner() override { onIdle(); }
};

class EffectTest : public testing::Test {
protected:
    intptr_t Dispatch(int opcode, int index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0)
    {
        // The qualifier is needed: without it the name would find this member instead of the free
        // function.
        return ::Dispatch(*effect.getAeffect(), opcode, index, value, ptr, opt);
    }

    // The order matters: members are destroyed in reverse, so the effect can still write its
    // settings and call its host while it closes.
    FakePlatform fake;
    FakeHost host;
    TestEffect effect;
};
