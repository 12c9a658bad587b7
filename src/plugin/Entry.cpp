// The library's entry point, and the one place that joins the effect and its editor.

#include "equaliser/AZIL2.h"
#include "equaliser_editor/ZIL2Editor.h"
#include "framework/HostDetection.h"
#include "support/Guarded.h"
#include "support/OutOfMemory.h"

namespace {

std::unique_ptr<AEffEditor> MakeEditor(AZIL2& effect)
{
    return std::make_unique<ZIL2Editor>(effect);
}

/// The effect deletes itself when the host closes it.
AudioEffect* createEffectInstance(audioMasterCallback audioMaster)
{
    InstallOutOfMemoryHandler();
    DetectHost(audioMaster);
    return new AZIL2(audioMaster, MakeEditor);
}

} // namespace

extern "C" [[gnu::visibility("default")]] AEffect* VSTPluginMain(audioMasterCallback audioMaster)
{
    return Guarded<AEffect*>(nullptr, [&]() -> AEffect* {
        const bool hostIsRecent = audioMaster && audioMaster(nullptr, audioMasterVersion, 0, 0, nullptr, 0) != 0;
        return hostIsRecent ? createEffectInstance(audioMaster)->getAeffect() : nullptr;
    });
}
