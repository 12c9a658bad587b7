#pragma once

#include <atomic>

namespace platform {

template <class Service>
inline std::atomic<Service*> gReplacement{nullptr};

/// [any] The service in use: the operating system's, unless a test has replaced it.
template <class Service>
Service& Use()
{
    Service* replacement = gReplacement<Service>.load(std::memory_order_acquire);
    return replacement ? *replacement : Service::Native();
}

/// Base of a stand-in that takes the place of `Service` for as long as it lives.
template <class Service>
class Replacement : public Service {
public:
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

protected:
    Replacement() : m_previous(gReplacement<Service>.exchange(this)) {}
    ~Replacement() { gReplacement<Service> = m_previous; }

private:
    Service* m_previous;
};

} // namespace platform
