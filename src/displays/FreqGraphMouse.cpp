/*
 * Sorts mouse input by where it falls: the bottom strip drags the frequency range, the left strip
 * the dB range, and a press elsewhere clears the peaks, while the right button asks for a tone
 * anywhere. Moves without a button set the highlight and the hover text. A frequency drag runs as
 * a polling loop inside the press and returns only when the left button is up. Each step goes
 * through SetFreqRange and is reported with 0, and a final report with 1 closes the drag.
 */
#include "displays/FreqGraphs.h"

#include "editor/DerivedControls.h"
#include "platform/Clock.h"
#include "support/Guarded.h"

#include <algorithm>
#include <cmath>

bool CFreqGraph::IsOnFreqStrip(const CPoint& local) const
{
    // x isn't tested and callers ask for this strip first, so the corner shared with the dB strip
    // belongs to frequency. With a height of 200 and a strip of 10, y runs from 190 to 199.
    return local.y >= getHeight() - m_nLabelStripHeight && local.y < getHeight();
}

bool CFreqGraph::IsOnDbStrip(const CPoint& local) const
{
    return local.x >= 0 && local.x <= m_nDbStripHitWidth;
}

void CFreqGraph::SetCursorId(int id)
{
    ::SetCursorId(id);
}

bool CFreqGraph::checkDefaultValue(CDrawContext*, int buttons)
{
    return buttons == kResetButtons;
}

void CFreqGraph::mouse(CDrawContext* context, CPoint& where, int buttons)
{
    Guarded([&] {
        if (!getMouseEnabled())
            return;
        if (buttons == kCurrentButtons)
            buttons = context->getMouseButtons();

        CPoint local = where - m_size.topLeft();
        // An exact comparison: the right button together with a modifier goes on to the strips
        // below.
        if (buttons == kRButton) {
            TriggerGenerateToneFor(local, SnapFrequency(FrequencyAtColumn(local.x)));
            SetCursorId(kCursorCross);
        } else if (IsOnFreqStrip(local)) {
            SetMouseMoveAwayHook();
            SetCursorId(kCursorSizeAll);
            // The zone must be set before the capture, which holds on until release, so that
            // redraws during the drag show the drag colour.
            SetZoomZone(kZoneFreqDrag);
            captureMouse(context, where, buttons);
        } else if (IsOnDbStrip(local)) {
            SetMouseMoveAwayHook();
            SetCursorId(kCursorSizeAll);
            SetZoomZone(kZoneDbDrag);
            captureMouseDb(context, where, buttons);
        } else {
            // A click on the plot restarts the peak lines.
            ClearGraphPeaks(0);
            ClearGraphPeaks(1);
            SetCursorId(kCursorCross);
        }
    });
}

void CFreqGraph::mouseMove(CDrawContext*, CPoint& where, int buttons)
{
    Guarded([&] {
        // Cleared before anything else, so a disabled graph or a pointer that has left the strips
        // loses its highlight. The strip branch below sets it again.
        SetZoomZone(kZoneNone);
        if (!getMouseEnabled())
            return;

        CPoint local = where - m_size.topLeft();
        const bool noButton = (buttons & kMouseButtons) == 0;
        if (buttons == kRButton) {
            TriggerGenerateToneFor(local, SnapFrequency(FrequencyAtColumn(local.x)));
            SetCursorId(kCursorCross);
        }
        if (IsOnFreqStrip(local) || IsOnDbStrip(local)) {
            if (noButton) {
                SetZoomZone(IsOnFreqStrip(local) ? kZoneFreqHover : kZoneDbHover);
                SetCursorId(kCursorSizeAll);
            }
            SetMouseInfo("");
            SetMouseMoveAwayHook();
        } else if (m_bHoverReadoutEnabled) {
            SetCursorId(kCursorCross);
            FillInMouseInfoFor(local, FrequencyAtColumn(local.x));
            SetMouseMoveAwayHook();
        }
    });
}

void CFreqGraph::MouseMovedAway(CDrawContext*)
{
    Guarded([&] {
        SetZoomZone(kZoneNone);
        SetMouseInfo("");
        setDirty(true);
    });
}

void CFreqGraph::captureMouse(CDrawContext* context, CPoint& where, int buttons)
{
    Guarded([&] {
        if (listenerTakesPress(context, buttons))
            return;
        // A reset is complete at once: it reports with 1 and starts no drag.
        if (checkDefaultValue(context, buttons)) {
            SetFreqRange(m_fFreqDefaultLow, m_fFreqDefaultHigh, true);
            ReportRange(FlipEditor::kFreqRangeChanged, 1);
            doIdleStuff();
            return;
        }
        if (!(buttons & kLButton))
            return;

        {
            // The inner braces end the gesture before the final report goes out.
            const Gesture gesture(*this);
            FollowFreqDrag(context, where);
        }
        ReportRange(FlipEditor::kFreqRangeChanged, 1);
        SetZoomZone(kZoneNone);
        setDirty(true);
    });
}

// The spectrum follows the pointer sideways; downwards widens the view about the frequency under the pointer.
void CFreqGraph::FollowFreqDrag(CDrawContext* context, CPoint& where)
{
    CPoint start = where;
    // At least 1, as it divides below.
    const double width = getWidth() > 0 ? getWidth() : 1;
    for (int buttons = context->getMouseButtons(); buttons & kLButton; buttons = context->getMouseButtons()) {
        getMouseLocation(context, where);
        // Read again in each pass, since SetFreqRange may have limited the last step. The sums are
        // done on logarithms because equal distances on the axis are equal ratios.
        const double lnLow = std::log(static_cast<double>(m_fFreqLow));
        const double lnHigh = std::log(static_cast<double>(m_fFreqHigh));
        const double anchor = lnLow + (lnHigh - lnLow) * (where.x - m_size.left) / width;
        const double fine = buttons & kShift ? kFineSpeed : 1.0;
        if (where != start) {
            double zoom = std::exp((where.y - start.y) * kZoomPerPixel * fine);
            // A view already at the smallest span can still be moved or widened, but not narrowed.
            if (zoom < 1 && m_fFreqHigh - kMinFreqSpan <= m_fFreqLow)
                zoom = 1;
            // Without zoom or Shift, a move right by a quarter of the width takes 100 … 10000 Hz
            // to about 31.6 … 3162 Hz.
            const double shift = (lnHigh - lnLow) * (where.x - start.x) / width * fine;
            const double low = std::exp((lnLow - anchor) * zoom + anchor - shift);
            const double high = std::exp((lnHigh - anchor) * zoom + anchor - shift);
            const double lowest = m_fFreqMin;
            const double highest = m_fFreqMax;
            // Each bound leaves room for the smallest span: with limits of 20 … 22000 Hz, low
            // stays at or below 21990 and high at or above 30.
            SetFreqRange(static_cast<float>(std::min(std::max(low, lowest), highest - kMinFreqSpan)),
                         static_cast<float>(std::max(std::min(high, highest), lowest + kMinFreqSpan)), false);
            ReportRange(FlipEditor::kFreqRangeChanged, 0);
            // Steps count from the last position, so pressing Shift midway slows only the movement
            // that follows.
            start = where;
            setDirty(true);
        }
        // The loop holds the calling thread until release, so idle work is run from here, and the
        // pause keeps it from spinning.
        doIdleStuff();
        platform::Sleep(kDragPollMs);
    }
}
