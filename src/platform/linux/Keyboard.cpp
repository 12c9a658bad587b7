/*
 * Turns an X key press into a `KeyEvent`. The server's keyboard mapping gives the symbols of the
 * key, Shift and Num Lock choose between the first two, and the choice is looked up among named
 * keys, keypad digits and printable ASCII. A key that matches none of these gives nothing.
 */
#include "platform/linux/Xcb.h"

#include <X11/keysym.h>

namespace platform {
namespace {

struct NamedKey {
    xcb_keysym_t symbol;
    KeyEvent event;
};

constexpr NamedKey kNamedKeys[] = {
    {XK_BackSpace, {KeyEvent::kBackspace}},
    {XK_Delete, {KeyEvent::kDelete}},
    {XK_Return, {KeyEvent::kEnter}},
    {XK_KP_Enter, {KeyEvent::kEnter}},
    {XK_Escape, {KeyEvent::kEscape}},
    {XK_Left, {KeyEvent::kLeft}},
    {XK_Right, {KeyEvent::kRight}},
    {XK_Up, {KeyEvent::kUp}},
    {XK_Down, {KeyEvent::kDown}},
    {XK_Home, {KeyEvent::kHome}},
    {XK_End, {KeyEvent::kEnd}},
    {XK_KP_Add, {KeyEvent::kCharacter, '+'}},
    {XK_KP_Subtract, {KeyEvent::kCharacter, '-'}},
    {XK_KP_Decimal, {KeyEvent::kCharacter, '.'}},
    {XK_KP_Separator, {KeyEvent::kCharacter, '.'}},
};

// Asks the server anew for each press, so a changed layout takes effect at once. `XK_VoidSymbol`
// matches no case in `TranslateKey`.
xcb_keysym_t SymbolOf(xcb_connection_t* connection, const xcb_key_press_event_t& press)
{
    const auto request = xcb_get_keyboard_mapping(connection, press.detail, 1);
    const auto mapping = OwnReply(xcb_get_keyboard_mapping_reply(connection, request, nullptr));
    if (!mapping || mapping->keysyms_per_keycode < 2)
        return XK_VoidSymbol;

    constexpr uint16_t kNumLock = XCB_MOD_MASK_2;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const xcb_keysym_t plain = symbols[0];
    const xcb_keysym_t shifted = symbols[1] != XCB_NO_SYMBOL ? symbols[1] : plain;
    // Num Lock counts for keypad keys alone, recognised by their shifted symbol: with it on, a key
    // with `XK_KP_Home` and `XK_KP_7` gives the 7. Shift together with Num Lock still picks the
    // shifted symbol.
    const bool locked = (press.state & kNumLock) && shifted >= XK_KP_Space && shifted <= XK_KP_9;
    return locked || (press.state & XCB_MOD_MASK_SHIFT) ? shifted : plain;
}

} // namespace

std::optional<KeyEvent> TranslateKey(xcb_connection_t* connection, const xcb_key_press_event_t& press)
{
    // Shortcuts with Control or Alt must not type their letter.
    if (press.state & (XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1))
        return std::nullopt;

    const xcb_keysym_t symbol = SymbolOf(connection, press);
    for (const NamedKey& key : kNamedKeys)
        if (key.symbol == symbol)
            return key.event;
    if (symbol >= XK_KP_0 && symbol <= XK_KP_9)
        return KeyEvent{KeyEvent::kCharacter, static_cast<char>('0' + (symbol - XK_KP_0))};
    if (symbol >= XK_space && symbol <= XK_asciitilde) // These symbols are their ASCII codes.
        return KeyEvent{KeyEvent::kCharacter, static_cast<char>(symbol)};
    return std::nullopt;
}

} // namespace platform
