/*
 * Plays the host's side of the interface for effects in the same process. The static callback has
 * no object of its own, so it finds the living host through a global and lets `Answer` reply.
 * Queries are answered on the spot; other opcodes count as notifications, which are recorded under
 * a lock and handed to `onCall`.
 */
#include "tests/common/FakeHost.h"

#include "framework/HostDetection.h"
#include "framework/HostDetectionSeam.h"
#include "framework/IdlePacing.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

FakeHost* gHost = nullptr;

constexpr VstTimeInfo kPlaying{{}, {}, kVstTransportPlaying};
constexpr VstTimeInfo kStopped{};

} // namespace

FakeHost::FakeHost(std::string vendor, std::string product) : m_vendor(std::move(vendor)), m_product(std::move(product))
{
    // Must precede `IdentifyHost`, which is given a callback that goes through this pointer.
    gHost = this;
    IdentifyHost(Callback);
}

FakeHost::~FakeHost()
{
    gHost = nullptr;
    // These globals outlive the host, so they are reset here lest the next test inherit them.
    gHostId = kHostOther;
    gIdleRate = kFullIdleRateMs;
    gUseIdleTimer = true;
}

intptr_t FakeHost::Callback(AEffect*, int32_t opcode, int32_t index, intptr_t, void* ptr, float opt)
{
    return gHost->Answer(opcode, index, ptr, opt);
}

intptr_t FakeHost::Answer(int opcode, int index, void* ptr, float opt)
{
    char* const text = static_cast<char*>(ptr);
    switch (opcode) {
    case audioMasterVersion:
        return kVstVersion;
    case audioMasterGetVendorString:
        return std::strcpy(text, m_vendor.c_str()) != nullptr;
    case audioMasterGetProductString:
        return std::strcpy(text, m_product.c_str()) != nullptr;
    case audioMasterGetTime:
        return givesTime ? reinterpret_cast<intptr_t>(playing ? &kPlaying : &kStopped) : 0;
    case audioMasterCanDo:
        return acceptsIoChanges && std::strcmp(text, "acceptIOChanges") == 0;
    }

    const Call call{opcode, index, opt};
    // Idle requests aren't recorded, but still reach `onCall`. The lock is released before that,
    // so the hook may itself call `TakeCalls`.
    if (recordsCalls && opcode != audioMasterIdle) {
        const std::scoped_lock lock(m_mutex);
        m_calls.push_back(call);
    }
    if (onCall)
        onCall(call);
    return 1;
}

std::vector<FakeHost::Call> FakeHost::TakeCalls()
{
    const std::scoped_lock lock(m_mutex);
    return std::exchange(m_calls, {});
}

int FakeHost::TakeCount(HostOpcode opcode)
{
    // Takes the whole list, so calls with other opcodes are lost too. Use `TakeCalls` to look at
    // several kinds.
    return static_cast<int>(std::ranges::count(TakeCalls(), static_cast<int>(opcode), &Call::opcode));
}

std::vector<float> AutomationIn(const std::vector<FakeHost::Call>& calls, int index)
{
    std::vector<float> values;
    for (const FakeHost::Call& call : calls) {
        if (call.opcode == audioMasterAutomate && call.index == index)
            values.push_back(call.value);
    }
    return values;
}

std::string GesturesIn(const std::vector<FakeHost::Call>& calls)
{
    std::string gestures;
    for (const FakeHost::Call& call : calls) {
        if (call.opcode != audioMasterBeginEdit && call.opcode != audioMasterEndEdit)
            continue;
        // The separator goes before each entry but the first, so no gestures give an empty text.
        gestures += gestures.empty() ? "" : ", ";
        gestures += (call.opcode == audioMasterBeginEdit ? "begin " : "end ") + std::to_string(call.index);
    }
    return gestures;
}
