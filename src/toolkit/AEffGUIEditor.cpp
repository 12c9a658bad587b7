/*
 * Connects the editor that a host opens to the frame that draws it and takes its input. Key, wheel
 * and idle calls go through `shareFrame`, which takes a counted reference under the lock, so the
 * frame outlives the call even if another thread closes the editor meanwhile. `doIdleStuff` paces
 * the drawing by the tick count and then lets the host idle. Teardown has a fixed order, abort and
 * then detach, because the abort finds the frame through the same pointer.
 */
#include "toolkit/AEffGUIEditor.h"

#include "framework/IdlePacing.h"
#include "platform/Clock.h"
#include "vst/AudioEffectX.h"

#include <cmath>
#include <utility>

namespace VSTGUI {
namespace {

struct HostKey {
    VstVirtualKey code;
    KeyEvent event;
};

constexpr HostKey kHostKeys[] = {
    {kVirtualKeyBack, {KeyEvent::kBackspace}},
    {kVirtualKeyDelete, {KeyEvent::kDelete}},
    {kVirtualKeyReturn, {KeyEvent::kEnter}},
    {kVirtualKeyEnter, {KeyEvent::kEnter}},
    {kVirtualKeyEscape, {KeyEvent::kEscape}},
    {kVirtualKeyLeft, {KeyEvent::kLeft}},
    {kVirtualKeyRight, {KeyEvent::kRight}},
    {kVirtualKeyUp, {KeyEvent::kUp}},
    {kVirtualKeyDown, {KeyEvent::kDown}},
    {kVirtualKeyHome, {KeyEvent::kHome}},
    {kVirtualKeyEnd, {KeyEvent::kEnd}},
    {kVirtualKeySpace, {KeyEvent::kCharacter, ' '}},
    {kVirtualKeySubtract, {KeyEvent::kCharacter, '-'}},
    {kVirtualKeyDecimal, {KeyEvent::kCharacter, '.'}},
};

std::optional<KeyEvent> translate(const VstKeyCode& key)
{
    const auto character = [](int code) { return KeyEvent{KeyEvent::kCharacter, static_cast<char>(code)}; };

    for (const HostKey& known : kHostKeys)
        if (key.virt == known.code)
            return known.event;
    // Needs the ten digit codes to be consecutive: `kVirtualKeyNumpad0 + 7` gives '7'.
    if (key.virt >= kVirtualKeyNumpad0 && key.virt <= kVirtualKeyNumpad0 + 9)
        return character('0' + key.virt - kVirtualKeyNumpad0);

    // Shift alone still types; any other modifier marks a shortcut. The table is searched first,
    // so its keys are translated whatever the modifiers.
    const bool isShortcut = key.modifier & ~kModifierKeyShift;
    if (isShortcut || key.character < ' ' || key.character > '~')
        return std::nullopt;
    // Hosts send letters in lower case.
    const bool capital = (key.modifier & kModifierKeyShift) && key.character >= 'a' && key.character <= 'z';
    return character(capital ? key.character - 'a' + 'A' : key.character);
}

} // namespace

AEffGUIEditor::AEffGUIEditor(AudioEffectX* owner) : AEffEditor(owner), m_effectX(owner) {}

AEffGUIEditor::~AEffGUIEditor()
{
    abortFrame();
}

bool AEffGUIEditor::getRect(ERect** rectangle)
{
    *rectangle = &rect;
    return true;
}

void AEffGUIEditor::close()
{
    abortFrame();
    detachFrame();
    AEffEditor::close();
}

void AEffGUIEditor::createFrame(const CRect& size)
{
    abortFrame();
    detachFrame();
    auto created = CFrame::create(size, systemWindow, this);
    const LockHolder hold(&m_framePointerLock);
    frame = std::move(created);
}

void AEffGUIEditor::abortFrame()
{
    if (const auto current = shareFrame())
        current->abort();
}

std::shared_ptr<CFrame> AEffGUIEditor::detachFrame()
{
    const LockHolder hold(&m_framePointerLock);
    // The lock is free again by the time the caller drops the result, so the frame isn't destroyed
    // under it.
    return std::exchange(frame, nullptr);
}

std::shared_ptr<CFrame> AEffGUIEditor::shareFrame() const
{
    const LockHolder hold(&m_framePointerLock);
    return frame;
}

bool AEffGUIEditor::isInteracting() const
{
    // Asks under the lock instead of sharing the frame, so a thread that polls this can't end up
    // as the last owner and destroy it.
    const LockHolder hold(&m_framePointerLock);
    return frame && frame->isInteracting();
}

void AEffGUIEditor::hostIdle()
{
    if (const auto current = shareFrame())
        current->hostIdle();
}

void AEffGUIEditor::idle()
{
    const auto current = shareFrame();
    if (current && !inIdleStuff)
        current->idle();
}

void AEffGUIEditor::doIdleStuff()
{
    constexpr int32_t kWaitMs = 4;
    constexpr int32_t kEarliestMs = 50;

    uint32_t now = platform::TickCount();
    const int32_t early = lLastTicks ? static_cast<int32_t>(*lLastTicks - now) : 0;
    if (early > 0 && early <= gIdleRate) { // Any more, and the count has wrapped since the last call.
        platform::Sleep(kWaitMs);
        now += kWaitMs;
        // Up to 54 ms early is near enough: 54 - 4 leaves 50, and the work goes ahead. At 60 ms,
        // 56 are left and the call ends after its short sleep.
        if (early - kWaitMs > kEarliestMs)
            return;
    }

    idle();
    // Shared anew, since `idle` can be overridden and the frame may be gone after it.
    if (const auto current = shareFrame())
        current->processPaint();
    // Counted from before the drawing, so the time that took is part of the interval.
    lLastTicks = now + gIdleRate;

    inIdleStuff = true;
    if (effect)
        Guarded([&] { effect->masterIdle(); });
    inIdleStuff = false;
}

bool AEffGUIEditor::onKeyDown(const VstKeyCode& key)
{
    const auto current = shareFrame();
    const auto event = translate(key);
    return current && event && current->hostKey(*event);
}

bool AEffGUIEditor::onKeyUp(const VstKeyCode& key)
{
    const auto current = shareFrame();
    return current && current->getFocusView() && translate(key);
}

bool AEffGUIEditor::onWheel(float distance)
{
    const auto current = shareFrame();
    // NaN must stop here: a clamp such as the one in `CAnimKnob::moved` would let it through.
    return current && std::isfinite(distance) && current->hostWheel(distance);
}

void AEffGUIEditor::beginEdit(int index)
{
    if (m_effectX)
        m_effectX->beginEdit(index);
}

void AEffGUIEditor::endEdit(int index)
{
    if (m_effectX)
        m_effectX->endEdit(index);
}

} // namespace VSTGUI
