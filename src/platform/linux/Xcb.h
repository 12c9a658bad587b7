#pragma once

#include "platform/Window.h"

#include <cstdlib>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

namespace platform {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

/// Owns a reply, an event or an error from the X server.
template <class T>
std::unique_ptr<T, FreeReply> OwnReply(T* reply)
{
    return std::unique_ptr<T, FreeReply>(reply);
}

/// What a key press means in the server's current layout; nothing for a key that the editor has no use for.
std::optional<KeyEvent> TranslateKey(xcb_connection_t* connection, const xcb_key_press_event_t& press);

} // namespace platform
