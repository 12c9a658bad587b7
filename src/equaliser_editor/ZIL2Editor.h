#pragma once

#include "editor/FlipEditor.h"
#include "equaliser/EqualiserEditorLink.h"

class AZIL2;

/// The equaliser's editor: the flip-over editor with the equaliser's front panel.
///
/// For now the front panel holds the controls that are bound to a parameter by their tag, and the framework's own
/// buttons. The response graph, the level meter and the controls that the editor drives itself come later.
class ZIL2Editor final : public FlipEditor, public EqualiserEditorLink {
public:
    explicit ZIL2Editor(AZIL2& owner);
    ~ZIL2Editor() override;

    /// [any] Nothing shows a curve yet.
    void MarkCurvesStale() override {}
    /// [audio] Nothing shows a level yet.
    void FeedLevelMeter(const float*, const float*, int) override {}

private:
    void AddFrontViewsInner() override;
    void InnerZeroControlPtrs() override {}
    void AddBackViewsInner() override {}

    void AddTrimControls();
    void AddAnalyserControls();
    void AddResponseControls();
    void AddHistoryControls();
};
