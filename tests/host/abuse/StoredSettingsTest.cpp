// Stored settings that are damaged, before an instance reads them and while it polls them.

#include "tests/host/StoredSettings.h"
#include "tests/host/abuse/AbuseFixture.h"
#include "tools/host/EditorWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

using host::EditorWindow;

namespace {

// Damage reaches only the names in this list, so a new stored setting has to be added here to be
// covered.
constexpr const char* kStoredNames[] = {"ColEqLR", "ColEqL",  "ColEqR",  "ColLM1",    "ColLM2",
                                        "ColLM3",  "ColFftL", "ColFftR", "GraphFill", "FirstRun",
                                        "QR",      "DM",      "BD",      "RL",        "ShowLatencyWarning",
                                        "OFR",     "WY"};

void DamageStoredSettings(Random& random)
{
    // The ends of the range, small values around zero, and neighbours such as 80 and 81 or 999 and
    // 1000, where a check that is off by one would show.
    static constexpr int32_t kGarbage[] = {std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max(),
                                           -1,
                                           0,
                                           1,
                                           2,
                                           3,
                                           4,
                                           5,
                                           10,
                                           80,
                                           81,
                                           999,
                                           1000,
                                           1 << 20,
                                           1 << 21,
                                           -(1 << 20)};
    // Every name is overwritten on each call. Of the 17, about 14 get a value from the list and
    // the others any 32 bits.
    for (const char* name : kStoredNames)
        WriteStoredSetting(name, Chance(random, 0.8) ? Pick(random, kGarbage) : static_cast<int32_t>(random()));
}

TEST_F(Abuse, DamagedStoredSettings)
{
    ForEachSeed([&](uint32_t seed) {
        Random random(seed);
        for (int round = 0; round < 3; ++round) {
            DamageStoredSettings(random);
            // Made after the damage, so that it starts from it. Both instances end with the round,
            // and the next round begins with new ones.
            Effect first(*m_library);
            first.Start(Pick(random, kSaneRates));
            EXPECT_TRUE(first.ProcessSome(random, 4, Input::Noise));
            {
                // The scope closes the editor before the second instance is made.
                EditorWindow window(first.plugin());
                for (int idle = 0; idle < 10; ++idle)
                    window.Idle();
            }

            // A second instance reads them while the first polls them, linked.
            DamageStoredSettings(random);
            Effect second(*m_library);
            second.Set("Quality Mode Link", 1);
            // For 600 ms the settings change on every pass, between the idle calls of one instance
            // and the processing of the other.
            const auto until = SteadyClock::now() + std::chrono::milliseconds(600);
            while (SteadyClock::now() < until) {
                DamageStoredSettings(random);
                first.Dispatch(effIdle);
                second.ProcessSome(random, 1, Input::Noise);
            }
            // Whatever was read from the damaged settings, the rating in force must still be one
            // that has a text.
            const int rating = second.Index("Quality Mode Rating");
            char text[256] = {};
            second.Dispatch(effGetParamDisplay, rating, 0, text);
            EXPECT_NE(std::string(text), "UNKNOWN");

            // The second instance is still alive and linked while the first is checked.
            first.MakeSaneAndExpectExact(random);
        }
    });
}

} // namespace
