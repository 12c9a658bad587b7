#pragma once

#include <atomic>

constexpr int kFullIdleRateMs = 10;
constexpr int kLimitedIdleRateMs = 100;

/// The least time between two idle steps of an editor, in milliseconds.
inline std::atomic<int> gIdleRate{kFullIdleRateMs};

/// Whether an editor's window drives idle work with a timer of its own. Some hosts don't bear one.
inline std::atomic<bool> gUseIdleTimer{true};
