#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

/// A fixed number of samples or bins, all zero at first, starting on a cache line and so aligned for any SIMD unit.
template <typename T>
class AlignedBuffer {
    static_assert(std::is_trivial_v<T>);

public:
    /// Throws std::bad_alloc when there is no room.
    explicit AlignedBuffer(int size) : m_size(size)
    {
        std::size_t space = Bytes() + kAlignment;
        m_storage = std::make_unique<std::byte[]>(space);
        void* start = m_storage.get();
        m_data = static_cast<T*>(std::align(kAlignment, Bytes(), start, space));
    }

    T* data() { return m_data; }
    const T* data() const { return m_data; }
    int size() const { return m_size; }

    T& operator[](int index) { return m_data[index]; }
    const T& operator[](int index) const { return m_data[index]; }

    void Clear() { std::memset(static_cast<void*>(m_data), 0, Bytes()); }

private:
    static constexpr std::size_t kAlignment = 64;

    std::size_t Bytes() const { return static_cast<std::size_t>(m_size) * sizeof(T); }

    int m_size;
    std::unique_ptr<std::byte[]> m_storage;
    T* m_data;
};
