// The library's entry point, and the one place that joins the effect and its editor.

#include "equaliser/AZIL2.h"
#include "equaliser_editor/ZIL2Editor.h"
#include "framework/HostDetection.h"
#include "support/Guarded.h"
#include "support/OutOfMemory.h"

// The C++ runtime is linked into the library, and keeps a buffer for exceptions thrown when memory runs out. Without
// this, each unload of the library would leave that buffer behind in the host.
namespace __gnu_cxx {
void __freeres() noexcept;
}

namespace {

struct ReleaseRuntimeOnUnload {
    ~ReleaseRuntimeOnUnload() { __gnu_cxx::__freeres(); }
} gReleaseRuntimeOnUnload;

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
