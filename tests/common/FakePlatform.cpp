/*
 * Stands in for the clock, the stored settings and the dialogs, so that tests need not wait or
 * click. Settings live in a map under subkey and name, and dialogs become messages in a list; each
 * has a mutex for use from several threads.
 */
#include "tests/common/FakePlatform.h"

#include "support/AssertSeam.h"

#include <cstring>
#include <thread>

void FakeClock::Sleep(uint32_t milliseconds)
{
    Advance(milliseconds);
    // Time moves on without waiting, so the thread yields to give others a chance to run between
    // polls.
    std::this_thread::yield();
}

std::optional<size_t> FakeSettings::Read(const char* subkey, const char* name, std::span<std::byte> buffer)
{
    std::optional<size_t> size;
    {
        const std::scoped_lock lock(m_mutex);
        const auto found = m_values.find({subkey, name});
        // A value larger than the buffer is reported like a missing one, and nothing is copied.
        if (found != m_values.end() && found->second.size() <= buffer.size()) {
            std::memcpy(buffer.data(), found->second.data(), found->second.size());
            size = found->second.size();
        }
    }
    // Runs after the lock is released, so the hook may change settings; this read still returns
    // the old value.
    if (onRead)
        onRead(name);
    return size;
}

bool FakeSettings::Write(const char* subkey, const char* name, Type, std::span<const std::byte> data)
{
    if (refusesWrites)
        return false;
    SetBytes(name, {reinterpret_cast<const char*>(data.data()), data.size()}, subkey);
    return true;
}

void FakeSettings::SetBytes(const char* name, std::string bytes, const char* subkey)
{
    const std::scoped_lock lock(m_mutex);
    m_values[{subkey, name}] = std::move(bytes);
}

void FakeSettings::SetInt(const char* name, int32_t value, const char* subkey)
{
    SetBytes(name, {reinterpret_cast<const char*>(&value), sizeof value}, subkey);
}

std::optional<int32_t> FakeSettings::GetInt(const char* name, const char* subkey)
{
    int32_t value = 0;
    // Only a value of exactly four bytes counts as an integer.
    if (Read(subkey, name, std::as_writable_bytes(std::span(&value, 1))) != sizeof value)
        return std::nullopt;
    return value;
}

FakeDialogs::FakeDialogs()
{
    ForgetReportedAssertion();
}

void FakeDialogs::ShowError(const char* title, const char* text)
{
    WriteToDebugger((std::string(title) + ": " + text).c_str());
}

bool FakeDialogs::AskRetry(const char* title, const char* text)
{
    ShowError(title, text);
    // With `retries` at 2, the answers are yes, yes, then no.
    return retries-- > 0;
}

void FakeDialogs::WriteToDebugger(const char* text)
{
    const std::scoped_lock lock(m_mutex);
    m_messages.emplace_back(text);
}

std::vector<std::string> FakeDialogs::Messages()
{
    const std::scoped_lock lock(m_mutex);
    return m_messages;
}
