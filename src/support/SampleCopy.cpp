/*
 * Fills memory with a repeated 32-bit word.
 */
#include "support/SampleCopy.h"

void my_memset(void* dst, int value, size_t bytes)
{
    if (bytes == 0)
        return;
    if (value == 0 || bytes % sizeof value != 0) {
        // Uses the low byte alone: 0x01020304 over 6 bytes writes six times 0x04.
        std::memset(dst, value, bytes);
        return;
    }
    // Copying bytewise lets `dst` have any alignment.
    for (size_t offset = 0; offset < bytes; offset += sizeof value)
        std::memcpy(static_cast<char*>(dst) + offset, &value, sizeof value);
}
