/*
 * Runs one block of audio through the filters or the bypass lines, then the trims, then the level
 * meter. The processing flag is held only around the signal objects, and is tried rather than
 * waited for, so a rebuild costs silence instead of a stalled audio thread. Input and output
 * buffers may be the same, which decides the order of reads and writes throughout.
 */
#include "equaliser/AZIL2.h"

#include "equaliser/SignalObjects.h"
#include "support/SampleCopy.h"

#include <algorithm>

namespace {

void Silence(float** outputs, int sampleFrames)
{
    for (int channel = 0; channel < kNumEqChannels; ++channel)
        my_memset(outputs[channel], 0, static_cast<size_t>(sampleFrames) * sizeof(float));
}

/// The right input is set aside piece by piece, because the left output may be the same buffer.
void DelayBoth(DelayLine<float>& left, DelayLine<float>& right, float** inputs, float** outputs, int sampleFrames)
{
    constexpr int kPiece = 256;
    float rightInput[kPiece];
    // A block of 600 frames goes through as 256, 256 and 88, so the stack buffer stays small
    // whatever the host sends.
    for (int done = 0; done < sampleFrames; done += kPiece) {
        const int count = std::min(kPiece, sampleFrames - done);
        my_typed_memcpy(rightInput, inputs[1] + done, count);
        left.Process(inputs[0] + done, outputs[0] + done, count);
        right.Process(rightInput, outputs[1] + done, count);
    }
}

void Scale(float* samples, int count, float gain)
{
    // Exactly 1 is what a trim of 0 dB comes to, and it leaves the samples bit for bit as they
    // were.
    if (gain == 1)
        return;
    for (int i = 0; i < count; ++i)
        samples[i] *= gain;
}

} // namespace

void AZIL2::processReplacing(float** inputs, float** outputs, int sampleFrames)
{
    RegisterProcessBlockSizeToReduceLatency(inputs, sampleFrames);
    if (sampleFrames <= 0)
        return;

    // The flag is held elsewhere only while the filters are being rebuilt or cleared.
    if (!TryLockProcessing()) {
        Silence(outputs, sampleFrames);
        return;
    }
    // Read once for the whole block. The switch may move meanwhile, and a second read could trim a
    // bypassed block or leave a filtered one untrimmed.
    const bool bypass = IsParamOn(kBypass);
    RunSignalObjects(inputs, outputs, sampleFrames, bypass);
    UnlockProcessing();

    if (!bypass)
        ApplyTrims(outputs[0], outputs[1], sampleFrames);
    // Fed after the trims, so the meter shows what leaves the effect; in bypass that is the
    // delayed input.
    if (m_displays && GetEditor()->GetIsOpen())
        m_displays->FeedLevelMeter(outputs[0], outputs[1], sampleFrames);
}

/// Filters and bypass lines both hear all input, whichever of them is heard, so switching keeps the audio in time.
void AZIL2::RunSignalObjects(float** inputs, float** outputs, int sampleFrames, bool bypass) noexcept
{
    if (!m_signal) {
        Silence(outputs, sampleFrames);
        return;
    }
    FftFilterBase& left = m_signal->filters->Left();
    FftFilterBase& right = m_signal->filters->Right();
    // The plain read spares most blocks the costlier exchange. The flag is cleared before the
    // settings are read, so a change arriving in between is picked up by the next block.
    if (m_ditherChanged && m_ditherChanged.exchange(false)) {
        SetFilterDitherType(&left);
        SetFilterDitherType(&right);
    }

    auto& [leftLine, rightLine] = m_signal->bypassLines;
    const bool hasLines = leftLine && rightLine;
    // Must come before `ProcessPair`, which may overwrite the inputs when the host passes the same
    // buffers for both.
    if (hasLines && !bypass) {
        leftLine->Write(inputs[0], sampleFrames);
        rightLine->Write(inputs[1], sampleFrames);
    }

    // In bypass the filters get no output, which leaves shared buffers intact for `DelayBoth` to
    // read afterwards.
    ProcessPair(left, right, inputs, bypass ? nullptr : outputs, sampleFrames);

    if (bypass && hasLines)
        DelayBoth(*leftLine, *rightLine, inputs, outputs, sampleFrames);
    else if (bypass)
        Silence(outputs, sampleFrames);
}

void AZIL2::ApplyTrims(float* left, float* right, int sampleFrames) const
{
    const auto trimLinearLeft = static_cast<float>(DbToLinear(GetTrimLeftDb()));
    const auto trimLinearRight = static_cast<float>(DbToLinear(GetTrimRightDb()));
    if (!IsParamOn(kMidSideMode)) {
        Scale(left, sampleFrames, trimLinearLeft);
        Scale(right, sampleFrames, trimLinearRight);
        return;
    }

    for (int i = 0; i < sampleFrames; ++i) {
        // "Trim Left" acts on the middle and "Trim Right" on the sides. Halving makes the round
        // trip neutral: left 1 and right 0 give mid 0.5 and side 0.5, hence 1 and 0 again. With a
        // mid gain of 2 they give 1.5 and 0.5.
        const float mid = (left[i] + right[i]) * (trimLinearLeft / 2);
        const float side = (left[i] - right[i]) * (trimLinearRight / 2);
        left[i] = mid + side;
        right[i] = mid - side;
    }
}
