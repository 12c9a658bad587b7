#pragma once

/// What the equaliser needs of its editor beyond `EditorLink`. Neither call may allocate or wait.
class EqualiserEditorLink {
public:
    /// [any] The response to be shown has changed.
    virtual void MarkCurvesStale() = 0;
    /// [audio] A block of output, while the editor is open. It is skipped while the editor's lock is taken.
    virtual void FeedLevelMeter(const float* left, const float* right, int sampleFrames) = 0;

protected:
    ~EqualiserEditorLink() = default;
};
