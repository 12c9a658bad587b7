#pragma once

// Stand-ins for the platform's services. Each is in force for as long as it lives, and is safe between threads.

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/SettingsStore.h"
#include "platform/Thread.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

/// Time passes only when a test says so, or when the code under test sleeps.
class FakeClock final : public platform::Replacement<platform::Clock> {
public:
    uint32_t TickCount() override { return m_now; }
    void Sleep(uint32_t milliseconds) override;

    void Advance(uint32_t milliseconds) { m_now += milliseconds; }
    void Set(uint32_t ticks) { m_now = ticks; }

private:
    std::atomic<uint32_t> m_now{1'000'000};
};

class FakeSettings final : public platform::Replacement<platform::SettingsStore> {
public:
    static constexpr const char* kMakerKey = "Orvel Audio";
    static constexpr const char* kProductKey = "Orvel Audio\\ZIL2C";

    std::optional<size_t> Read(const char* subkey, const char* name, std::span<std::byte> buffer) override;
    bool Write(const char* subkey, const char* name, Type type, std::span<const std::byte> data) override;

    void SetBytes(const char* name, std::string bytes, const char* subkey = kProductKey);
    void SetInt(const char* name, int32_t value, const char* subkey = kProductKey);
    std::optional<int32_t> GetInt(const char* name, const char* subkey = kProductKey);

    std::atomic<bool> refusesWrites{false};
    /// Called with the name of each value that is read, once it has been read.
    std::function<void(const char* name)> onRead;

private:
    std::mutex m_mutex;
    std::map<std::pair<std::string, std::string>, std::string> m_values;
};

class FakeDialogs final : public platform::Replacement<platform::Dialogs> {
public:
    /// Its boxes are those of a process that has shown none yet, so the next failing assertion is shown.
    FakeDialogs();

    void ShowError(const char* title, const char* text) override;
    bool AskRetry(const char* title, const char* text) override;
    void WriteToDebugger(const char* text) override;

    /// Every box as "title: text", and every line for the debugger as it is.
    std::vector<std::string> Messages();

    /// How many more times Retry is chosen before Cancel.
    std::atomic<int> retries{0};

private:
    std::mutex m_mutex;
    std::vector<std::string> m_messages;
};

/// No thread can be started, so idle work runs only when the test calls for it.
class NoThreads final : public platform::Replacement<platform::ThreadStarter> {
public:
    std::unique_ptr<platform::Thread> Start(Procedure, void*) override { return nullptr; }
};

struct FakePlatform {
    FakeClock clock;
    FakeSettings settings;
    FakeDialogs dialogs;
    NoThreads threads;
};
