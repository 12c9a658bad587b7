#pragma once

#include "tools/host/SharedLibrary.h"
#include "vst/Abi.h"

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace host {

using EntryPoint = AEffect*(audioMasterCallback);
using Stereo = std::array<std::vector<float>, 2>;

/// What the host says it is when an effect asks. Empty texts by default, as no host in particular.
struct HostName {
    std::string vendor;
    std::string product;
};

/// One open effect, driven through the binary interface alone. Errors are thrown as `std::runtime_error`.
class Plugin {
public:
    static constexpr int kBlockSize = 512;

    /// [any] Runs on the effect's thread each time it asks for the time, before it is answered.
    using TimeRequestHook = std::function<void()>;

    /// The library must outlive the effect.
    explicit Plugin(const SharedLibrary& library, const HostName& name = {}, TimeRequestHook onTimeRequest = {})
        : Plugin(library.Find<EntryPoint>("VSTPluginMain"), name, std::move(onTimeRequest))
    {
    }
    explicit Plugin(EntryPoint* entryPoint, const HostName& name = {}, TimeRequestHook onTimeRequest = {});
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    AEffect& Record() const { return *m_effect; }
    intptr_t Dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0) const;

    /// The answer to an opcode that writes a text.
    std::string Text(EffectOpcode opcode, int index = 0) const;

    int ParameterIndex(const std::string& name) const;
    float Get(const std::string& name) const { return m_effect->getParameter(m_effect, ParameterIndex(name)); }
    void Set(const std::string& name, float value) { m_effect->setParameter(m_effect, ParameterIndex(name), value); }

    /// Suspends, announces the format and resumes: what was set before is in force from the next sample.
    void Start(float sampleRate);

    /// [any] What the effect is told about the transport; it starts out stopped.
    void SetPlaying(bool playing) { m_playing = playing; }

    /// [any] How often the effect has told of an edit, by automation or by its start or end, since the last call.
    int TakeEditsTold() { return m_editsTold.exchange(0); }

    /// [audio] Processes one block in place.
    void Process(float* left, float* right, int frames);

    /// The whole of `audio` as the effect changes it, as long as it was and with the latency taken out. The effect
    /// is left with "Offline Render" and "Report Latency" on.
    Stereo Render(Stereo audio, float sampleRate);

private:
    static intptr_t Answer(AEffect*, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

    const TimeRequestHook m_onTimeRequest; ///< Set before the effect exists, so that its threads may read it freely.
    AEffect* m_effect = nullptr;
    std::atomic<bool> m_playing{false};
    std::atomic<int> m_editsTold{0};
};

} // namespace host
