#pragma once

#include "toolkit/ParamDisplay.h"

#include <string>
#include <vector>

namespace VSTGUI {

/// Shows the entry that the integer part of its value names. A left press opens the list, inside the window; choosing
/// another entry makes its index the value, in one gesture. The range is the owner's to set.
class COptionMenu : public CParamDisplay {
public:
    COptionMenu(const CRect& size, CControlListener* listener, int tag, const SharedBitmap& background = nullptr);
    ~COptionMenu() override;

    void addEntry(const char* text);
    int getNbEntries() const { return static_cast<int>(m_entries.size()); }
    /// Empty when there is no such entry.
    const char* getEntry(int index) const;
    int getCurrentIndex() const;

    bool isListOpen() const { return m_listOpen; }
    /// Where the open list shows an entry, in window coordinates.
    CRect getEntryRect(int index) const;

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where, int buttons) override;
    bool onKeyDown(CDrawContext* context, const KeyEvent& key) override;
    void looseFocus(CDrawContext* context) override;

private:
    class List;

    void openList(CDrawContext* context, CFrame& frame);
    void followOpeningPress(CDrawContext* context, CPoint where);
    /// Closes the list; an index that names no entry chooses nothing.
    void choose(CDrawContext* context, int index);

    std::vector<std::string> m_entries;
    const std::unique_ptr<List> m_list;
    bool m_listOpen = false;
};

} // namespace VSTGUI
