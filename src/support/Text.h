#pragma once

#include <cstddef>
#include <cstring>

/// Copies as much of `text` as fits into `capacity` bytes with its terminator, and writes nothing beyond that.
/// Reads no more of `text` than it copies.
inline void CopyText(char* destination, const char* text, size_t capacity)
{
    size_t length = 0;
    while (length + 1 < capacity && text[length] != '\0')
        ++length;
    std::memmove(destination, text, length);
    destination[length] = '\0';
}

template <size_t Capacity>
void CopyText(char (&destination)[Capacity], const char* text)
{
    CopyText(destination, text, Capacity);
}
