// "Is Preset" and the undo history, against a model of what was in force.

#include "tests/equaliser/Equaliser.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kNumQualitySettings = 6;
/// A state holds every parameter's value and then, from this key on, each quality setting's choice in force.
constexpr int kFirstChoiceKey = kNumHostParams;
constexpr int kNumKeys = kNumHostParams + kNumQualitySettings;
using State = std::array<float, kNumKeys>;

constexpr float kFlat = 0.5f;
constexpr float kMinimum = 10 / 999.0f;
constexpr float kLow = 20 / 999.0f;
constexpr float kMedium = 30 / 999.0f;
constexpr float kOff = 0.25f; ///< Of Dither Mode, as its first choice.
constexpr float kRectangular = 0.5f;

bool IsQualitySetting(int index)
{
    return index >= kQualityModeRating && index <= kOfflineRender;
}

/// The key of the choice that a quality setting's parameter makes, in the order of `Observe`.
int ChoiceKey(int index)
{
    constexpr EParameter kOrder[kNumQualitySettings] = {kQualityModeRating, kDitherMode,    kBitDepth,
                                                        kReportLatency,     kOfflineRender, kWysiwyg};
    return kFirstChoiceKey + static_cast<int>(std::find(std::begin(kOrder), std::end(kOrder), index) - kOrder);
}

/// A quality setting shows its choice, whatever value stands for it; the guide is no part of the history.
bool IsSeen(int key)
{
    return key != kGuideDisplay && !IsQualitySetting(key);
}

State Observe(AZIL2& effect)
{
    State state{};
    for (int index = 0; index < kNumHostParams; ++index)
        state[index] = effect.getParameter(index);
    const QualityStatus status = effect.GetQualityStatus();
    const int choices[kNumQualitySettings] = {status.rating,        status.ditherMode,    status.bitDepth,
                                              status.reportLatency, status.offlineRender, status.wysiwyg};
    for (int setting = 0; setting < kNumQualitySettings; ++setting)
        state[kFirstChoiceKey + setting] = static_cast<float>(choices[setting]);
    return state;
}

/// The keys where two states differ as the user sees them, as "key: a -> b".
std::string Differences(const State& expected, const State& actual)
{
    std::string text;
    for (int key = 0; key < kNumKeys; ++key) {
        if (IsSeen(key) && expected[key] != actual[key])
            text += std::to_string(key) + ": " + std::to_string(expected[key]) + " -> " + std::to_string(actual[key]) +
                    "; ";
    }
    return text;
}

/// The history as a user would describe it: each edit is one step, the values it changed and what they were before.
/// A press puts a step's values back and keeps the ones it replaced for the way back. "Is Preset" is never left on
/// while the program holds an edit; where the step doesn't say so, the press ends the preset, and the step then
/// holds that end too.
class HistoryModel {
public:
    explicit HistoryModel(const State& fresh) : m_fresh(fresh), state(fresh) { m_programs.fill(fresh); }

    /// An edit took the program from `before` to `after`. One that changed no value at all leaves no step. A quality
    /// setting's value that changed brings back the choice before, even where it chose the same again or nothing.
    void Edited(const State& before, const State& after)
    {
        state = after;
        if (before == after)
            return;
        Step step;
        for (int key = 0; key < kNumKeys; ++key) {
            if (IsSeen(key) && before[key] != after[key])
                step[key] = before[key];
            if (IsQualitySetting(key) && before[key] != after[key])
                step[ChoiceKey(key)] = before[ChoiceKey(key)];
        }
        Ring& ring = m_rings[m_set];
        ring.undo.push_back(step);
        ring.redo.clear();
    }

    /// `answer`, if any, is a change that the host makes, unrecorded, when it hears of the first value put back.
    void Press(bool undo, std::optional<std::pair<int, float>> answer = std::nullopt)
    {
        Ring& ring = m_rings[m_set];
        std::vector<Step>& from = undo ? ring.undo : ring.redo;
        if (from.empty())
            return;
        Step step = from.back();
        from.pop_back();
        for (auto& [key, value] : step)
            std::swap(state[key], value);
        if (answer) {
            const auto [index, value] = *answer;
            state[index] = value;
            if (value != 0 && value != m_fresh[index])
                state[kIsPreset] = 0;
        }
        if (state[kIsPreset] != 0 && HoldsEdit()) {
            step.try_emplace(kIsPreset, state[kIsPreset]);
            state[kIsPreset] = 0;
        }
        (undo ? ring.redo : ring.undo).push_back(step);
    }

    void SwitchSets()
    {
        for (int index = 0; index < kNumABParams; ++index)
            std::swap(state[index], state[kNumParams + index]);
        m_set = 1 - m_set;
    }

    void CopySet()
    {
        for (int index = 0; index < kNumABParams; ++index)
            state[kNumParams + index] = state[index];
        m_rings[1 - m_set] = m_rings[m_set];
    }

    /// A preset keeps the settings in use; a program with settings of its own brings them, with no history.
    void ChooseProgram(int program)
    {
        m_programs[m_program] = state;
        if (m_programs[program][kIsPreset] != 0) {
            m_programs[program] = state;
        } else {
            state = m_programs[program];
            m_rings = {};
        }
        m_program = program;
    }

    /// Takes what the model can't know: the quality choices that a program's values make when they are loaded.
    void TakeChoices(const State& observed)
    {
        for (int key = kFirstChoiceKey; key < kNumKeys; ++key)
            state[key] = observed[key];
    }

    /// A value that is not 0, nor the factory default, or a choice of a quality setting that a new program doesn't
    /// make.
    bool HoldsEdit() const
    {
        for (int key = 0; key < kNumKeys; ++key) {
            if (!IsSeen(key) || key == kIsPreset || state[key] == m_fresh[key])
                continue;
            if (key >= kFirstChoiceKey || state[key] != 0)
                return true;
        }
        return false;
    }

    bool CanUndo() const { return !m_rings[m_set].undo.empty(); }
    bool CanRedo() const { return !m_rings[m_set].redo.empty(); }

private:
    using Step = std::map<int, float>;
    struct Ring {
        std::vector<Step> undo;
        std::vector<Step> redo;
    };

    const State m_fresh;
    std::array<State, kNumPrograms> m_programs{};
    std::array<Ring, 2> m_rings;
    int m_set = 0;
    int m_program = 0;

public:
    State state;
};

/// An instance, a second one linked with it, and what users and hosts do with them.
class Studio {
public:
    Studio(FakeClock& clock) : m_clock(clock) {}

    AZIL2& Effect() { return *m_eq.operator->(); }
    State Now() { return Observe(Effect()); }

    void Stroke(std::initializer_list<int> indices, float value)
    {
        Effect().beginEdit(indices.begin()[0]);
        for (const int index : indices)
            Effect().setParameter(index, value);
        Effect().endEdit(indices.begin()[0]);
    }
    void EditorChange(int index, float value) { Stroke({index}, value); }
    void NewLayout(float value)
    {
        m_eq.Editor().isEditing = true;
        Stroke({kBandType}, value);
        m_eq.Editor().isEditing = false;
    }
    void HostChange(int index, float value) { Effect().setParameter(index, value); }
    void BackPanelChoice(int index, float value) { Effect().SetParameterAutomatedUngated(index, value); }
    /// The other instance chooses, and this one's linked poll takes the choice.
    void ChoiceOfTheOtherInstance(int index, float value)
    {
        Poll(m_eq);
        Poll(m_other);
        m_other->setParameter(index, value);
        Poll(m_other);
        Poll(m_eq);
    }
    void Press(int tag)
    {
        Effect().beginEdit(tag);
        Effect().endEdit(tag);
    }
    void Undo() { Press(kUndoTag); }
    void Redo() { Press(kRedoTag); }
    void SwitchSets()
    {
        Effect().beginEdit(kNoParamTag);
        Effect().SwitchABProgram();
        Effect().endEdit(kNoParamTag);
    }
    void CopySet()
    {
        Effect().beginEdit(kNoParamTag);
        Effect().CopyAtoB();
        Effect().endEdit(kNoParamTag);
    }

private:
    void Poll(Equaliser& eq)
    {
        m_clock.Advance(500);
        eq.Idle(m_clock);
    }

    FakeClock& m_clock;
    Equaliser m_eq;
    Equaliser m_other;
};

using PresetHistory = EqualiserTest;

} // namespace

// Each row was a way to leave a program marked as a preset while it held an edit, or to lose a setting on the way.
TEST_F(PresetHistory, EveryPressKeepsIsPresetTrueToTheProgram)
{
    const struct {
        const char* name;
        std::function<void(Studio&)> presses;
        std::function<void(AZIL2&)> check;
        /// What the host does when the effect tells it of a value.
        std::function<void(AZIL2&, const FakeHost::Call&)> hostAnswer = nullptr;
    } rows[] = {
        {"undo, redo and undo of a host's change",
         [](Studio& s) {
             s.HostChange(0, 0.7f);
             s.Undo();
             EXPECT_EQ(s.Effect().getParameter(0), kFlat);
             EXPECT_TRUE(s.Effect().IsParamOn(kIsPreset));
             s.Redo();
             EXPECT_EQ(s.Effect().getParameter(0), 0.7f);
             EXPECT_FALSE(s.Effect().IsParamOn(kIsPreset));
             s.Undo();
         },
         [](AZIL2& effect) {
             EXPECT_EQ(effect.getParameter(0), kFlat);
             EXPECT_TRUE(effect.IsParamOn(kIsPreset));
             EXPECT_FALSE(effect.CanUndo());
         }},
        {"redo in B after A was undone to the preset",
         [](Studio& s) {
             s.Stroke({0, 1, 2}, 0.8f);
             s.SwitchSets();
             s.Stroke({4, 5}, 0.8f);
             s.Undo();
             s.SwitchSets();
             s.Undo();
             EXPECT_TRUE(s.Effect().IsParamOn(kIsPreset));
             s.SwitchSets();
             s.Redo();
         },
         [](AZIL2& effect) {
             EXPECT_EQ(effect.getParameter(4), 0.8f);
             EXPECT_FALSE(effect.IsParamOn(kIsPreset));
             effect.Undo(false);
             EXPECT_EQ(effect.getParameter(4), kFlat);
             EXPECT_TRUE(effect.IsParamOn(kIsPreset)) << "back where the redo began";
         }},
        {"undo in A of its first edit while B holds an edit made after it",
         [](Studio& s) {
             s.Stroke({0, 1}, 0.8f);
             s.SwitchSets();
             s.Stroke({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                       26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41},
                      0.8f);
             s.SwitchSets();
             s.Undo();
         },
         [](AZIL2& effect) {
             EXPECT_EQ(effect.getParameter(0), kFlat);
             EXPECT_EQ(effect.getParameter(kNumParams + 41), 0.8f);
             EXPECT_FALSE(effect.IsParamOn(kIsPreset));
         }},
        {"a host that answers the undo by changing another parameter",
         [](Studio& s) {
             s.HostChange(0, 0.7f);
             s.Undo();
         },
         [](AZIL2& effect) {
             EXPECT_EQ(effect.getParameter(0), kFlat);
             EXPECT_EQ(effect.getParameter(3), 0.8f);
             EXPECT_FALSE(effect.IsParamOn(kIsPreset));
         },
         [](AZIL2& effect, const FakeHost::Call& call) {
             if (call.opcode == audioMasterAutomate && call.index == 0 && call.value == kFlat)
                 effect.setParameter(3, 0.8f);
         }},
        {"redo of a rating that the other set's 0 left in force",
         [](Studio& s) {
             s.HostChange(kNumParams, 0.75f);
             s.HostChange(kQualityModeRating, kMinimum);
             s.SwitchSets();
             s.HostChange(kQualityModeRating, 0);
             s.SwitchSets();
             s.Undo();
             EXPECT_EQ(s.Effect().GetQualityStatus().rating, 30);
             s.Redo();
         },
         [](AZIL2& effect) { EXPECT_EQ(effect.GetQualityStatus().rating, 10); }},
        {"redo of a dither mode that the other set's 0 left in force",
         [](Studio& s) {
             s.HostChange(kDitherMode, kRectangular);
             s.SwitchSets();
             s.HostChange(kDitherMode, 0);
             s.SwitchSets();
             s.Undo();
             s.Undo();
             EXPECT_EQ(s.Effect().GetQualityStatus().ditherMode, 0);
             EXPECT_TRUE(s.Effect().IsParamOn(kIsPreset));
             s.Redo();
             s.Redo();
         },
         [](AZIL2& effect) {
             EXPECT_EQ(effect.GetQualityStatus().ditherMode, 1);
             EXPECT_FALSE(effect.IsParamOn(kIsPreset));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const FakeSettings machine;
        Studio studio(fake.clock);
        if (row.hostAnswer)
            host.onCall = [&](const FakeHost::Call& call) { row.hostAnswer(studio.Effect(), call); };
        row.presses(studio);
        host.onCall = nullptr;
        row.check(studio.Effect());
    }
}

namespace {

/// What the host changes, unrecorded, when it answers a press: a parameter that nothing else touches.
constexpr int kAnsweredParameter = kLpf1Freq;

/// One thing that a user or a host does, drawn at random.
struct Action {
    std::string name;
    std::function<void(Studio&)> run;
};

/// Band gains of both sets, and values among which 0 and the default end no preset.
int AnyBand(std::mt19937& random)
{
    const int band = static_cast<int>(random() % kNumBandGains);
    return random() % 4 == 0 ? kNumParams + band : band;
}

float AnyGain(std::mt19937& random)
{
    constexpr float kGains[] = {0, 0.2f, kFlat, 0.7f, 0.9f};
    return kGains[random() % std::size(kGains)];
}

/// A quality setting, and a value that makes a choice, lies between two choices or makes none.
std::pair<int, float> AnyQualityValue(std::mt19937& random, bool choiceOnly)
{
    const struct {
        EParameter setting;
        std::array<float, 5> values; ///< The choices first, then one between two and one that chooses none.
    } settings[] = {
        {kQualityModeRating, {kMinimum, kLow, kMedium, 0.0105f, 0}},
        {kDitherMode, {kOff, kRectangular, 0.75f, 0.6f, 0}},
        {kWysiwyg, {0.5f, 1, 1, 0.9f, 0}},
    };
    constexpr auto kTwoChoices = std::array{1 / 2.0f, 1.0f, 1.0f, 0.7f, 0.0f};
    const auto& setting = settings[random() % std::size(settings)];
    if (random() % 4 == 0) {
        constexpr EParameter kSwitches[] = {kBitDepth, kReportLatency, kOfflineRender};
        return {kSwitches[random() % std::size(kSwitches)], kTwoChoices[random() % (choiceOnly ? 3 : 5)]};
    }
    return {setting.setting, setting.values[random() % (choiceOnly ? 3 : 5)]};
}

Action AnyEdit(std::mt19937& random)
{
    const auto name = [](const char* what, int index, float value) {
        return std::string(what) + " " + std::to_string(index) + " = " + std::to_string(value);
    };
    switch (random() % 7) {
    case 0: {
        const int first = static_cast<int>(random() % (kNumBandGains - 8));
        const float value = AnyGain(random);
        return {name("stroke from", first, value), [=](Studio& s) { s.Stroke({first, first + 3, first + 7}, value); }};
    }
    case 1: {
        constexpr int kFields[] = {0, 1, 100, kTrimLeft, kDepth, kContour};
        const int index = kFields[random() % std::size(kFields)];
        const float value = AnyGain(random);
        return {name("editor sets", index, value), [=](Studio& s) { s.EditorChange(index, value); }};
    }
    case 2: {
        const float layout = static_cast<float>(random() % 6) / 99;
        return {name("editor picks layout", kBandType, layout), [=](Studio& s) { s.NewLayout(layout); }};
    }
    case 3: {
        const int index = AnyBand(random);
        const float value = AnyGain(random);
        return {name("host sets", index, value), [=](Studio& s) { s.HostChange(index, value); }};
    }
    case 4: {
        const auto [index, value] = AnyQualityValue(random, false);
        return {name("host sets", index, value), [=](Studio& s) { s.HostChange(index, value); }};
    }
    case 5: {
        const auto [index, value] = AnyQualityValue(random, true);
        return {name("back panel sets", index, value), [=](Studio& s) { s.BackPanelChoice(index, value); }};
    }
    default: {
        const auto [index, value] = AnyQualityValue(random, true);
        return {name("other instance sets", index, value),
                [=](Studio& s) { s.ChoiceOfTheOtherInstance(index, value); }};
    }
    }
}

} // namespace

// Sequences of edits from the editor and the host, quality choices, programs, A/B and presses of Undo and Redo, each
// press checked against the model: it moves to the state the model says was in force, with "Is Preset" and the quality
// choices, never leaves "Is Preset" on while the program holds an edit, and takes back or brings back one edit.
TEST_F(PresetHistory, RandomEditsAndPressesFollowTheModel)
{
    constexpr int kSequences = 300;
    int failedSequences = 0;
    for (unsigned seed = 1; seed <= kSequences; ++seed) {
        const FakeSettings machine;
        Studio s(fake.clock);
        std::mt19937 random(seed);
        HistoryModel model(s.Now());
        std::string script;
        const auto agrees = [&](const char* what) {
            const State now = s.Now();
            std::string fault = Differences(model.state, now);
            if (now[kIsPreset] != 0 && model.HoldsEdit())
                fault += "a preset that holds an edit; ";
            if (s.Effect().CanUndo() != model.CanUndo() || s.Effect().CanRedo() != model.CanRedo())
                fault += "another number of steps; ";
            if (fault.empty())
                return true;
            ++failedSequences;
            ADD_FAILURE() << "seed " << seed << ", after " << what << ": " << fault << "\n" << script;
            return false;
        };

        const int length = 5 + static_cast<int>(random() % 26);
        bool ok = true;
        for (int step = 0; step < length && ok; ++step) {
            const unsigned kind = random() % 12;
            if (kind < 5) {
                const Action edit = AnyEdit(random);
                script += edit.name + "\n";
                const State before = s.Now();
                edit.run(s);
                model.Edited(before, s.Now());
                ok = agrees(edit.name.c_str());
            } else if (kind < 8) {
                const bool undo = kind < 7;
                // Now and then the host answers the news of the first value put back with a change of its own.
                std::optional<std::pair<int, float>> answer;
                if (random() % 5 == 0)
                    answer = {kAnsweredParameter, AnyGain(random)};
                script += std::string(undo ? "undo" : "redo") + (answer ? ", answered\n" : "\n");
                bool answered = false;
                if (answer) {
                    host.onCall = [&](const FakeHost::Call& call) {
                        if (call.opcode == audioMasterAutomate && !std::exchange(answered, true))
                            s.Effect().setParameter(answer->first, answer->second);
                    };
                }
                undo ? s.Undo() : s.Redo();
                host.onCall = nullptr;
                model.Press(undo, answer);
                ok = agrees(undo ? "undo" : "redo");
            } else if (kind == 8) {
                // Undo, Redo, Undo ends where the first Undo did.
                script += "undo, redo, undo\n";
                s.Undo();
                model.Press(true);
                const State first = s.Now();
                ok = agrees("undo");
                for (const bool undo : {false, true}) {
                    undo ? s.Undo() : s.Redo();
                    model.Press(undo);
                    ok = ok && agrees(undo ? "undo" : "redo");
                }
                if (ok && !Differences(first, s.Now()).empty()) {
                    ++failedSequences;
                    ADD_FAILURE() << "seed " << seed << ": undo, redo, undo ends elsewhere than the first undo\n"
                                  << script;
                    ok = false;
                }
            } else if (kind == 9) {
                script += "A/B\n";
                s.SwitchSets();
                model.SwitchSets();
                ok = agrees("A/B");
            } else if (kind == 10) {
                script += "copy\n";
                s.CopySet();
                model.CopySet();
                ok = agrees("copy");
            } else {
                constexpr int kPrograms[] = {0, 3, 12};
                const int program = kPrograms[random() % std::size(kPrograms)];
                script += "program " + std::to_string(program) + "\n";
                s.Effect().setProgram(program);
                model.ChooseProgram(program);
                model.TakeChoices(s.Now());
                ok = agrees("program");
            }
        }
        if (!ok)
            continue;

        // From the newest state, undoing everything and redoing everything gives it back.
        const auto redoEverything = [&] {
            while (s.Effect().CanRedo() && ok) {
                s.Redo();
                model.Press(false);
                ok = agrees("redoing everything");
            }
        };
        redoEverything();
        const State before = s.Now();
        while (s.Effect().CanUndo() && ok) {
            s.Undo();
            model.Press(true);
            ok = agrees("undoing everything");
        }
        redoEverything();
        if (ok && !Differences(before, s.Now()).empty()) {
            ++failedSequences;
            ADD_FAILURE() << "seed " << seed << ": all undone and redone differs: " << Differences(before, s.Now())
                          << "\n"
                          << script;
        }
    }
    EXPECT_EQ(failedSequences, 0) << "of " << kSequences;
}
