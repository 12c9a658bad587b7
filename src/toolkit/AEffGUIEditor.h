#pragma once

#include "toolkit/Frame.h"
#include "vst/AEffEditor.h"

class AudioEffectX;

namespace VSTGUI {

/// [ui] An editor that shows a frame. A derived editor sets `rect`, and calls `createFrame` in its `open`.
///
/// The host may close the editor in mid-drag, from a call that the drag makes or from another thread. So a derived
/// `close` starts with `abortFrame`, before it takes any lock, and a derived destructor calls `close`. After that it
/// may remove views and drop the frame as usual: whatever is still running is destroyed once it has returned.
/// By the same token, `frame` may be null after any call that reaches the host.
class AEffGUIEditor : public AEffEditor {
public:
    explicit AEffGUIEditor(AudioEffectX* owner);
    ~AEffGUIEditor() override;

    bool getRect(ERect** rectangle) override;
    /// Aborts and drops the frame if it is still there, and forgets the parent window.
    void close() override;

    /// Handles waiting input, where the window system leaves that to us, and then calls `idle`. So `idle` is never on
    /// the stack beneath a drag.
    void hostIdle() final;
    /// Lets the frame draw what is dirty, unless the call comes from the host idle that `doIdleStuff` asks for.
    void idle() override;
    /// For the window's timer and for drags: `idle`, a waiting paint and a host idle, paced by `gIdleRate`.
    virtual void doIdleStuff();

    bool onKeyDown(const VstKeyCode& key) override;
    /// Keeps the host from acting on the release of a key while the user is typing.
    bool onKeyUp(const VstKeyCode& key) override;
    bool onWheel(float distance) override;
    /// Knobs only have the linear mode; true when that is the one asked for.
    bool setKnobMode(int mode) override { return mode == kLinearMode; }

    /// A control's gesture; both go to the effect.
    virtual void beginEdit(int index);
    virtual void endEdit(int index);

    CFrame* getFrame() const { return frame.get(); }
    /// [any] See `CFrame::isInteracting`.
    bool isInteracting() const;

    static constexpr int kLinearMode = 2;

protected:
    /// Opens a frame in the parent window that `open` stored, in place of any earlier one.
    void createFrame(const CRect& size);
    /// [any] See `CFrame::abort`. Afterwards no other thread is inside the editor by way of the frame or `hostIdle`.
    void abortFrame();
    /// Sets `frame` to null, and hands it over to be dropped.
    std::shared_ptr<CFrame> detachFrame();

    ERect rect{};
    /// Changed only by `createFrame` and `detachFrame`.
    std::shared_ptr<CFrame> frame;

private:
    /// [any]
    std::shared_ptr<CFrame> shareFrame() const;

    AudioEffectX* const m_effectX;
    mutable Lock m_framePointerLock;
    std::optional<uint32_t> lLastTicks; ///< When the next `doIdleStuff` is due.
    bool inIdleStuff = false;
};

} // namespace VSTGUI
