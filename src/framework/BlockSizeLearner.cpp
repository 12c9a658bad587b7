/*
 * Learns a block size in two stages: `Qualifies` picks out the sizes worth counting, and `Count`
 * adopts one after ten non-silent calls in a row.
 */
#include "framework/BlockSizeLearner.h"

#include <algorithm>

namespace {

constexpr int kRepeatsOfLargerBlock = 10;
constexpr int kBlocksToLearn = 10;

} // namespace

bool BlockSizeLearner::Qualifies(int sampleFrames)
{
    const int learned = m_nMinProcessBlock;
    if (sampleFrames > learned) {
        const bool repeats = sampleFrames == m_nCandidateBlock;
        // The first sighting counts as 0, so a larger size needs ten repeats; another larger size
        // starts the count again.
        m_nCandidateBlockCount = repeats ? std::min(m_nCandidateBlockCount + 1, kRepeatsOfLargerBlock) : 0;
        m_nCandidateBlock = sampleFrames;
    }
    return sampleFrames < learned || learned == 0 || m_nCandidateBlockCount == kRepeatsOfLargerBlock;
}

bool BlockSizeLearner::Count(int sampleFrames, bool isSilent)
{
    m_nNonSilentBlocks = isSilent ? 0 : m_nNonSilentBlocks + 1;
    if (m_nNonSilentBlocks < kBlocksToLearn)
        return false;

    m_nCandidateBlockCount = 0;
    m_nNonSilentBlocks = 0;
    m_nMinProcessBlock = sampleFrames;
    ++m_nMinProcessBlockChanges;
    return true;
}
