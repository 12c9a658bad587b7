#pragma once

#include "vst/Abi.h"

#include <atomic>

enum EHostId {
    kHostOther,
    kHostAudition,
    kHostSamplitude,
    kHostCubaseVst, ///< Reads the latency once and is never told of a change.
    kHostPeak,
    kHostVst2Rtas2,
    kHostNuendo,
    kHostChainer,
    kHostCakewalk,
    kHostWaveLab,
};

inline std::atomic<EHostId> gHostId{kHostOther};

/// Asks the host for its name and sets `gHostId` and the idle pacing by it. Only the first call with a host does so.
void DetectHost(audioMasterCallback audioMaster);

inline bool HostIsNotCubaseVst()
{
    return gHostId != kHostCubaseVst;
}
