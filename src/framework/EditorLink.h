#pragma once

/// All that an effect knows of its editor. An editor that implements this is found when it is installed.
///
/// Every call is [any]: hosts automate from the audio thread and resume from threads of their own. Away from the UI
/// thread a call must not touch a control, allocate or wait; it leaves a request for the editor's next idle.
class EditorLink {
public:
    virtual bool GetIsOpen() const = 0;
    /// Whether the calling thread is applying an edit made with the editor's own controls.
    virtual bool GetIsChangeFromGui() const = 0;

    /// The effect has stored `value`.
    virtual void setParameter(long index, float value) = 0;

    /// Some parameter has changed.
    virtual void SetUpdateUiPending() = 0;
    /// Whether there is anything to undo or redo has changed.
    virtual void SetUndoRedoUpdatePending() = 0;
    /// A quality setting or a latency figure has changed.
    virtual void SetQMUpdatePending() = 0;
    /// The signal objects have been replaced, so the side shown must be built again.
    virtual void SetRefreshPending() = 0;

protected:
    ~EditorLink() = default;
};
