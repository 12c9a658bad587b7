#include "editor/TextDrag.h"

#include "support/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// One set for each thread, since two editors may be built at once.
constinit thread_local const char* gTextDragFormat = "%f";
constinit thread_local const char* gTextDragKiloFormat = nullptr;
constinit thread_local float gTextDragMin = 0;
constinit thread_local float gTextDragMax = 1;
constinit thread_local float gTextDragWheelInc = 0.01f;

constexpr int kPixelsPerStep = 3;
constexpr int kFineDivisor = 10;
constexpr float kLogStep = 0.01f;
constexpr float kKilo = 1000;

constexpr double kRungsPerOctave = 10;
/// Far above any value a field can hold, where the search for a value's rung gives up.
constexpr int kTopRung = 400;

/// The number on a rung of the power-of-two ladder: 2^(rung/10) truncated, and 0 below the lowest rung.
double PowerOfTwoRung(int rung)
{
    return rung < 0 ? 0 : std::trunc(std::exp2(rung / kRungsPerOctave));
}

/// The lowest rung whose number is at least `value`: the value's own rung when it is on the ladder, else the rung
/// just above it. Found by searching the ladder itself, since a logarithm truncated lands a rung low whenever the
/// truncation of the rung's number took something off.
int RungAtOrAbove(float value)
{
    int rung = -1;
    if (value > 1)
        rung = std::clamp(TruncateToInt(std::floor(std::log2(double{value}) * kRungsPerOctave)) - 2, -1, kTopRung);
    while (rung < kTopRung && PowerOfTwoRung(rung) < value)
        ++rung;
    return rung;
}

/// `steps` rungs up from `value` on a ladder of whole numbers that has 0 below its lowest rung. A value between two
/// rungs is one step from each.
float ClimbPowerOfTwoLadder(float value, int steps)
{
    if (steps == 0)
        return value;
    const int above = RungAtOrAbove(value);
    const bool onRung = PowerOfTwoRung(above) == value;
    const int rung = steps > 0 && !onRung ? above + steps - 1 : above + steps;
    return static_cast<float>(PowerOfTwoRung(rung));
}

} // namespace

void FormatFloat(float value, char* text, size_t capacity, const char* format)
{
    std::snprintf(text, capacity, format, value);
}

void CTextDrag::SetDefaultFormats(const char* format, const char* kiloFormat)
{
    gTextDragFormat = format;
    gTextDragKiloFormat = kiloFormat;
}

void CTextDrag::SetDefaultRange(float min, float max, float wheelStep)
{
    gTextDragMin = min;
    gTextDragMax = max;
    gTextDragWheelInc = wheelStep;
}

CTextDrag::CTextDrag(const CRect& size, CControlListener* listener, int tag, const char* text,
                     const SharedBitmap& background)
    : CTextEditExtended(size, listener, tag, text, background), m_szFormat(gTextDragFormat),
      m_szKiloFormat(gTextDragKiloFormat)
{
    setMin(gTextDragMin);
    setMax(gTextDragMax);
    setWheelInc(gTextDragWheelInc);
}

void CTextDrag::setValue(float value)
{
    m_value = value;
    if (!m_szFormat)
        return;

    char text[kTextSize];
    if (m_szKiloFormat && value >= kKilo)
        FormatFloat(value / kKilo, text, sizeof text, m_szKiloFormat);
    else
        FormatFloat(value, text, sizeof text, m_szFormat);

    if (std::strcmp(text, getText()) != 0) {
        CTextEdit::setText(text);
        setDirty(true);
    }
}

float CTextDrag::getValue() const
{
    return HoldsFineValue() ? m_fineRun->value : Limited(AtofWithKilo(getText()));
}

// A typed number is the user's own, however near it lies to what the wheel left, and kept exactly, however many more
// digits it has than the field shows; fine notches go on from it.
void CTextDrag::setText(const char* text)
{
    m_fineRun.reset();
    CTextEditExtended::setText(text);
    if (text && ReadNumberWithKilo(text))
        m_fineRun = FineRun{m_value, 0, m_value};
}

// The effect's echo of a value comes back with a rounding error, which a quarter of a fine notch covers; anything
// that moved the value further has ended the run.
bool CTextDrag::HoldsFineValue() const
{
    return m_fineRun && std::abs(m_value - m_fineRun->value) <= getWheelInc() / kFineDivisor / 4;
}

float CTextDrag::Limited(float value) const
{
    return value > getMin() ? std::min(value, getMax()) : getMin();
}

float CTextDrag::LogPosition(float value) const
{
    const float low = std::log(getMin());
    return (std::log(value) - low) / (std::log(getMax()) - low);
}

float CTextDrag::ValueAtLogPosition(float position) const
{
    const float low = std::log(getMin());
    return Limited(std::exp(position * (std::log(getMax()) - low) + low));
}

float CTextDrag::ConvertParamToValue(float param) const
{
    return m_nDragType == kTextDragLog ? ValueAtLogPosition(param) : CControl::ConvertParamToValue(param);
}

float CTextDrag::ConvertValueToParam(float value) const
{
    return m_nDragType == kTextDragLog ? std::clamp(LogPosition(Limited(value)), 0.0f, 1.0f)
                                       : CControl::ConvertValueToParam(value);
}

void CTextDrag::mouse(CDrawContext* context, CPoint& where, int buttons)
{
    if (!getMouseEnabled())
        return;

    if (isDoubleClick())
        CTextEdit::mouse(context, where, buttons);
    else
        captureMouse(context, where, buttons == kCurrentButtons ? context->getMouseButtons() : buttons);
}

void CTextDrag::captureMouse(CDrawContext* context, CPoint& where, int buttons)
{
    if (listenerTakesPress(context, buttons) || !(buttons & kLButton))
        return;

    const Gesture gesture(*this);
    if (buttons == kResetButtons) {
        ChangeValue(context, getDefaultValue());
    } else {
        showCursor(kCursorSizeNS);
        FollowDrag(context, where);
        showCursor(gCursorId);
    }
}

// Every value is worked out from the press, so rounding never adds up.
void CTextDrag::FollowDrag(CDrawContext* context, CPoint& where)
{
    const CPoint start = where;
    const float startValue = m_value;

    CPoint last = start;
    for (int buttons = context->getMouseButtons(); buttons & kLButton; buttons = context->getMouseButtons()) {
        getMouseLocation(context, where);
        if (where != last)
            ChangeValue(context, GetDraggedValue(startValue, start.y - where.y, buttons & kShift));
        last = where;
        doIdleStuff();
    }
}

float CTextDrag::GetDraggedValue(float startValue, int pixelsUp, bool fine) const
{
    const int steps = pixelsUp / kPixelsPerStep;
    const auto linear = [&](int count) { return startValue + static_cast<float>(count) * getWheelInc(); };

    // With Shift the ladder gives way to plain steps, which reach the numbers between its rungs.
    if (m_nDragType == kTextDragPowerOfTwo)
        return fine ? linear(steps) : ClimbPowerOfTwoLadder(startValue, steps);

    const int count = fine ? steps / kFineDivisor : steps;
    if (m_nDragType == kTextDragLog)
        return ValueAtLogPosition(LogPosition(Limited(startValue)) + static_cast<float>(count) * kLogStep);
    return linear(count);
}

bool CTextDrag::onWheel(CDrawContext* context, const CPoint&, float distance)
{
    if (!getMouseEnabled())
        return false;

    if (context->getMouseButtons() & kShift)
        TurnFinely(context, distance);
    else
        ChangeValue(context, m_value + distance * getWheelInc());
    return true;
}

// A tenth of a step may lie between the digits shown, so the field keeps it exactly and tells the effect of it.
void CTextDrag::TurnFinely(CDrawContext* context, float distance)
{
    const float before = getValue();
    if (!HoldsFineValue()) {
        const float start = Limited(m_value);
        m_fineRun = FineRun{start, 0, start};
    }
    m_fineRun->notches += distance;
    const double wanted = m_fineRun->start + double{m_fineRun->notches} * getWheelInc() / kFineDivisor;
    const float value = Limited(static_cast<float>(wanted));
    // Past a limit the run begins again there, so that turning back moves the value at once.
    if (value != static_cast<float>(wanted))
        *m_fineRun = FineRun{value, 0, value};
    m_fineRun->value = value;

    setValue(value);
    if (getValue() != before)
        notifyListener(context);
}

// The value is limited before it is shown, since no echo corrects the text of a field that isn't bound.
// Only a change of the value counts: the control also counts as dirty while a value it took is not drawn yet, and the
// host must not hear of that value again on every movement of the pointer.
void CTextDrag::ChangeValue(CDrawContext* context, float value)
{
    const float before = getValue();
    setValue(Limited(value));
    if (getValue() != before)
        notifyListener(context);
}
