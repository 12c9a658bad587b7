/*
 * Checks MirrorEdit, which answers an edit of one channel's parameter with the edit its partner
 * needs, if any. Each row gives a control mode, the parameter and its new value; the snapshot
 * supplies the distance between two parameters that Linked mode keeps.
 */
#include "equaliser_editor/ChannelMirroring.h"

#include <gtest/gtest.h>

#include <map>

namespace {

/// A "Linked" snapshot in which the right channel of band 10 stood 0.1 above the left, and HPF1 0.2 above HPF0.
class Snapshot {
public:
    Snapshot()
    {
        m_values[2 * 10] = 0.5f;
        m_values[2 * 10 + 1] = 0.6f;
        m_values[kHpf0Freq] = 0.1f;
        m_values[kHpf1Freq] = 0.3f;
    }
    // The signed distance from b up to a; parameters not in the map stand at 0.5, so they are 0
    // apart.
    float operator()(int a, int b) const { return Value(a) - Value(b); }

private:
    float Value(int index) const
    {
        const auto found = m_values.find(index);
        return found == m_values.end() ? 0.5f : found->second;
    }

    std::map<int, float> m_values;
};

constexpr int kLeft10 = 2 * 10;
constexpr int kRight10 = 2 * 10 + 1;

} // namespace

TEST(ChannelMirroring, TheOtherChannelFollowsByControlMode)
{
    // Snap copies the value. Linked adds the partner's distance and clamps to 0..1: left 0.45
    // gives right 0.45 + 0.1 = 0.55, and 0.95 gives 1, not 1.05. In Linked mode a band's edit also
    // selects the handle of the channel edited; the filters select none. kControlSeperate and
    // parameters without a partner give nothing.
    const struct {
        EControlMode mode;
        int index;
        float value;
        std::optional<MirroredEdit> expected;
    } edits[] = {
        {kControlSnap, kLeft10, 0.7f, MirroredEdit{kRight10, 0.7f, std::nullopt}},
        {kControlSnap, kRight10, 0.2f, MirroredEdit{kLeft10, 0.2f, std::nullopt}},
        {kControlSnap, kHpf1, 1, MirroredEdit{kHpf0, 1, std::nullopt}},
        {kControlSnap, kLpf0Freq, 0.8f, MirroredEdit{kLpf1Freq, 0.8f, std::nullopt}},
        {kControlLinked, kLeft10, 0.45f, MirroredEdit{kRight10, 0.55f, GetBandChannelIndex(10, 0)}},
        {kControlLinked, kLeft10, 0.95f, MirroredEdit{kRight10, 1, GetBandChannelIndex(10, 0)}},
        {kControlLinked, kRight10, 0.05f, MirroredEdit{kLeft10, 0, GetBandChannelIndex(10, 1)}},
        {kControlLinked, kHpf0Freq, 0.2f, MirroredEdit{kHpf1Freq, 0.4f, std::nullopt}},
        {kControlLinked, kLpf1, 1, MirroredEdit{kLpf0, 1, std::nullopt}},
        {kControlSeperate, kLeft10, 0.7f, std::nullopt},
        {kControlSnap, kTrimLeft, 0.7f, std::nullopt},
        {kControlSnap, kDepth, 0.7f, std::nullopt},
        {kControlLinked, kBandType, 0.1f, std::nullopt},
    };
    for (const auto& edit : edits) {
        const std::optional<MirroredEdit> mirror = MirrorEdit(edit.mode, edit.index, edit.value, Snapshot());
        ASSERT_EQ(mirror.has_value(), edit.expected.has_value()) << edit.mode << " " << edit.index;
        if (mirror) {
            EXPECT_EQ(mirror->index, edit.expected->index);
            EXPECT_NEAR(mirror->value, edit.expected->value, 1e-6) << edit.mode << " " << edit.index;
            EXPECT_EQ(mirror->selectedHandle, edit.expected->selectedHandle);
        }
    }
}
