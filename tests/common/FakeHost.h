#pragma once

#include "vst/Abi.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

/// The host of effects that a test constructs itself. One lives at a time; it is safe between threads.
class FakeHost {
public:
    /// A notification from an effect: automation, begin or end of an edit, or an I/O change.
    struct Call {
        int opcode;
        int index;
        float value;

        bool operator==(const Call&) const = default;
    };

    /// Also has the effects take the host for this one, until it is destroyed.
    explicit FakeHost(std::string vendor = "", std::string product = "");
    ~FakeHost();

    /// What to give an effect's constructor.
    static intptr_t Callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

    /// The notifications since this was last called.
    std::vector<Call> TakeCalls();
    /// Forgets all notifications so far, and tells how many of them had this opcode.
    int TakeCount(HostOpcode opcode);

    std::atomic<bool> playing{false};
    std::atomic<bool> givesTime{true};
    std::atomic<bool> acceptsIoChanges{true};
    std::atomic<bool> recordsCalls{true}; ///< Recording allocates.
    /// Runs inside every notification and idle request.
    std::function<void(const Call&)> onCall;

private:
    intptr_t Answer(int opcode, int index, void* ptr, float opt);

    const std::string m_vendor;
    const std::string m_product;
    std::mutex m_mutex;
    std::vector<Call> m_calls;
};

/// The values of the parameter that the host was told of.
std::vector<float> AutomationIn(const std::vector<FakeHost::Call>& calls, int index);
/// The begin and end notices among the calls, as "begin 1, end 1".
std::string GesturesIn(const std::vector<FakeHost::Call>& calls);

/// Calls the effect as its host does.
inline intptr_t Dispatch(AEffect& effect, int opcode, int index = 0, intptr_t value = 0, void* ptr = nullptr,
                         float opt = 0)
{
    return effect.dispatcher(&effect, opcode, index, value, ptr, opt);
}
