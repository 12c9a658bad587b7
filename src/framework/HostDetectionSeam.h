#pragma once

// Not for the product, which detects its host once: tests play several hosts in one process.

#include "vst/Abi.h"

/// `DetectHost` without the once-only rule.
void IdentifyHost(audioMasterCallback audioMaster);
