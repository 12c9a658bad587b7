#pragma once

#include "vst/Abi.h"

class AudioEffect;

/// An editor as the host's editor calls see it. The effect owns it.
class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* owner) : effect(owner) {}
    virtual ~AEffEditor() = default;
    AEffEditor(const AEffEditor&) = delete;
    AEffEditor& operator=(const AEffEditor&) = delete;

    AudioEffect* getEffect() const { return effect; }

    /// Stores the address of the editor's rectangle, which must stay valid.
    virtual bool getRect(ERect** rectangle) = 0;

    virtual bool open(void* parentWindow)
    {
        systemWindow = parentWindow;
        return true;
    }
    virtual void close() { systemWindow = nullptr; }
    virtual bool isOpen() { return systemWindow != nullptr; }
    /// The host's editor-idle call.
    virtual void hostIdle() { idle(); }
    virtual void idle() {}

    // Each answers whether the editor used the event.
    virtual bool onKeyDown(const VstKeyCode&) { return false; }
    virtual bool onKeyUp(const VstKeyCode&) { return false; }
    virtual bool onWheel(float /*distance*/) { return false; }
    virtual bool setKnobMode(int /*mode*/) { return false; }

protected:
    AudioEffect* const effect;
    void* systemWindow = nullptr;
};
