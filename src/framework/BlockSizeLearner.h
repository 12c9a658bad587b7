#pragma once

#include <atomic>

/// Finds the smallest block in which the host regularly delivers audio. The filters can then answer that much sooner.
class BlockSizeLearner {
public:
    /// [audio] Notes a block's size. True when the block has something to teach: it is the first or a smaller size,
    /// or a larger one has kept coming.
    bool Qualifies(int sampleFrames);
    /// [audio] Counts a qualifying block that came while playing. True when its size has now been learned.
    bool Count(int sampleFrames, bool isSilent);

    /// [any] 0 until a size has been learned.
    int GetBlockSize() const { return m_nMinProcessBlock; }
    int GetTimesLearned() const { return m_nMinProcessBlockChanges; }

private:
    std::atomic<int> m_nMinProcessBlock{0};
    std::atomic<int> m_nMinProcessBlockChanges{0};
    int m_nCandidateBlock = 0;
    int m_nCandidateBlockCount = 0;
    int m_nNonSilentBlocks = 0;
};
