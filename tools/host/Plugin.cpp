#include "tools/host/Plugin.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace host {

namespace {

/// An effect asks for the host's name while it is being made, before it can say which effect it is.
thread_local const HostName* tNameOfNewEffectsHost = nullptr;
/// An edit that an effect tells of while it is being made counts for the one being made on this thread.
thread_local Plugin* tPluginBeingMade = nullptr;

intptr_t CopyName(const std::string& name, void* text)
{
    std::strcpy(static_cast<char*>(text), name.c_str());
    return !name.empty();
}

} // namespace

Plugin::Plugin(EntryPoint* entryPoint, const HostName& name, TimeRequestHook onTimeRequest)
    : m_onTimeRequest(std::move(onTimeRequest))
{
    tNameOfNewEffectsHost = &name;
    tPluginBeingMade = this;
    m_effect = entryPoint ? entryPoint(Answer) : nullptr;
    tNameOfNewEffectsHost = nullptr;
    tPluginBeingMade = nullptr;
    if (!m_effect || m_effect->magic != kEffectMagic)
        throw std::runtime_error("the library gave no effect");
    // The effect's own thread is running already, and may be asking for the time.
    std::atomic_ref(m_effect->user) = this;
    Dispatch(effOpen);
}

Plugin::~Plugin()
{
    Dispatch(effMainsChanged, 0, 0);
    Dispatch(effClose);
}

intptr_t Plugin::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) const
{
    return m_effect->dispatcher(m_effect, opcode, index, value, ptr, opt);
}

std::string Plugin::Text(EffectOpcode opcode, int index) const
{
    char text[256] = {};
    Dispatch(opcode, index, 0, text);
    return text;
}

int Plugin::ParameterIndex(const std::string& name) const
{
    for (int index = 0; index < m_effect->numParams; ++index) {
        if (Text(effGetParamName, index) == name)
            return index;
    }
    throw std::runtime_error("there is no parameter \"" + name + "\"");
}

void Plugin::Start(float sampleRate)
{
    Dispatch(effMainsChanged, 0, 0);
    Dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    Dispatch(effSetBlockSize, 0, kBlockSize);
    Dispatch(effMainsChanged, 0, 1);
}

void Plugin::Process(float* left, float* right, int frames)
{
    float* channels[] = {left, right};
    m_effect->processReplacing(m_effect, channels, channels, frames);
}

Stereo Plugin::Render(Stereo audio, float sampleRate)
{
    // Unless offline, the effect would take a stall of this thread for a stop, empty its filters and change its
    // latency.
    Set("Offline Render", 1);
    Set("Report Latency", 1);
    Start(sampleRate);
    SetPlaying(true);

    const size_t latency = m_effect->initialDelay;
    const size_t frames = audio[0].size() + latency;
    for (std::vector<float>& channel : audio)
        channel.resize(frames);
    for (size_t at = 0; at < frames; at += kBlockSize)
        Process(&audio[0][at], &audio[1][at], static_cast<int>(std::min<size_t>(kBlockSize, frames - at)));
    for (std::vector<float>& channel : audio)
        channel.erase(channel.begin(), channel.begin() + latency);

    SetPlaying(false);
    return audio;
}

intptr_t Plugin::Answer(AEffect* effect, int32_t opcode, int32_t, intptr_t, void* ptr, float)
{
    static VstTimeInfo stopped{};
    static VstTimeInfo playing{{}, {}, kVstTransportPlaying};

    auto* const plugin = static_cast<Plugin*>(effect ? std::atomic_ref(effect->user).load() : nullptr);
    switch (opcode) {
    case audioMasterVersion:
        return kVstVersion;
    case audioMasterGetVendorString:
        return tNameOfNewEffectsHost ? CopyName(tNameOfNewEffectsHost->vendor, ptr) : 0;
    case audioMasterGetProductString:
        return tNameOfNewEffectsHost ? CopyName(tNameOfNewEffectsHost->product, ptr) : 0;
    case audioMasterGetTime:
        if (plugin && plugin->m_onTimeRequest)
            plugin->m_onTimeRequest();
        return reinterpret_cast<intptr_t>(plugin && plugin->m_playing ? &playing : &stopped);
    case audioMasterAutomate:
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
        if (Plugin* told = plugin ? plugin : tPluginBeingMade)
            ++told->m_editsTold;
        return 0;
    case audioMasterCanDo:
        return std::strcmp(static_cast<const char*>(ptr), "acceptIOChanges") == 0;
    case audioMasterIOChanged:
        return 1;
    default:
        return 0;
    }
}

} // namespace host
