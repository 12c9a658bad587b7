#pragma once

#include "platform/Service.h"

#include <cstdint>
#include <span>

namespace platform {

/// [any] The files that are compiled into the library.
class Resources {
public:
    using Bytes = std::span<const uint8_t>;

    static Resources& Native();

    /// The PNG file with this id; empty when there is none.
    virtual Bytes FindImage(int id) = 0;
    /// The TrueType file of the editor's typeface.
    virtual Bytes FindFont(bool bold) = 0;

protected:
    ~Resources() = default;
};

} // namespace platform
