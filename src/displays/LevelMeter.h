#pragma once

#include "displays/LevelFeed.h"
#include "displays/MeterScale.h"
#include "editor/OwnerDrawControls.h"

/// What a level meter shows and how. The custom and mid/side scales keep the colours and bounds set before.
enum EVolScale {
    kVolScaleDigitalFsRms, ///< "Digital FS + RMS"
    kVolScaleDigitalFs,    ///< "Digital FS"
    kVolScaleRms,          ///< "RMS"
    kVolScaleK12,          ///< "K-12/RMS"
    kVolScaleK14,          ///< "K-14/RMS"
    kVolScaleK20,          ///< "K-20/RMS"
    kVolScaleCustomDig,    ///< "Custom Dig"
    kVolScaleCustomDigRms, ///< "Custom Dig+RMS"
    kVolScaleCustomRms,    ///< "Custom RMS"
    kVolScaleCustomRmsDig, ///< "Custom RMS+Dig"
    kVolScaleMsDig,        ///< "MS Dig"
    kVolScaleMsDigRms,     ///< "MS Dig+RMS"
    kVolScaleMsRms,        ///< "MS RMS"
    kVolScaleMsRmsDig,     ///< "MS RMS+Dig"
    kNumVolScales
};

/// A two-channel peak and RMS meter with hold markers, read-outs that turn red after a clip, and a strip along the
/// right edge that drags its dB range. The audio thread feeds it; each redraw advances the ballistics.
///
/// Calls are [ui] unless marked otherwise.
class CLevelMeter : public CLayeredOwnerDrawControl {
public:
    static constexpr int kChannels = LevelFeed::kChannels;
    enum EBarStyle { kBarStylePlain, kBarStyleZones, kBarStyleGradient };
    enum EStripState { kStripNone, kStripHover, kStripDrag };
    static constexpr int kMainBar = 0;
    static constexpr int kSecondBar = 1;

    static constexpr float kDefaultTopDb = 0;
    static constexpr float kDefaultBottomDb = -60;

    /// `readoutHeight` is the height of the read-out strip along the top. `editor` and `listener` may be null.
    CLevelMeter(const CRect& size, int readoutHeight, FlipEditor* editor, CControlListener* listener);
    ~CLevelMeter() override;

    // Settings, made before the meter is shown

    /// Applies a scale's colours, bounds, bars and channels. Nothing happens for the current scale.
    void SetVolScale(EVolScale scale);
    EVolScale GetVolScale() const { return m_nScale; }
    /// Takes the scale number that names the current bars; mid/side stays as it is.
    void SetCustomVolScale();
    void SetBarStyle(int style);
    int GetBarStyle() const { return m_nBarStyle; }
    void SetHighColour(const CColor& colour);
    void SetMidColour(const CColor& colour);
    void SetLowColour(const CColor& colour);
    void SetDbDragEnabled(bool enabled) { m_bDbDragEnabled = enabled; }
    bool GetDbDragEnabled() const { return m_bDbDragEnabled; }
    void SetDigitalBallistics(float rise, float fall) { m_digitalBallistics = {rise, fall}; }
    void SetRmsBallistics(float rise, float fall) { m_rmsBallistics = {rise, fall}; }
    const Ballistics& GetDigitalBallistics() const { return m_digitalBallistics; }
    const Ballistics& GetRmsBallistics() const { return m_rmsBallistics; }
    void SetHoldTime(int milliseconds) { m_nHoldTimeMs = milliseconds; }
    void SetRmsWindow(int samples) { m_feed.SetRmsWindow(samples); }
    /// The font of "RESET" while the pointer is over the read-outs.
    void SetResetFont(int font) { m_nResetFont = font; }
    /// Sets the background colour; the read-outs take it too.
    void SetColour(unsigned char red, unsigned char green, unsigned char blue) override;

    /// dB at the top and the bottom of the bars: 0 and -60 unless dragged.
    float GetTopDb() const { return m_fTop; }
    float GetBottomDb() const { return m_fBottom; }
    bool IsMidSide() const { return m_feed.IsMidSide(); }
    bool HasSecondBar() const { return m_bSecondBar; }
    bool IsRmsPrimary() const { return m_bRmsPrimary; }
    float GetReference() const { return m_fReference; }

    // The feed

    /// [audio] A block of output. Allocates nothing and never waits.
    void StoreValues(const float* left, const float* right, int n) { m_feed.Store(left, right, n); }
    /// The level a bar shows after this redraw's ballistics, and the bar, whose hold the caller advances.
    float ExtractValue(int channel, int bar, MeterBar*& state);
    /// The feed's next block starts the maxima afresh.
    void RequestPeakReset() { m_feed.RequestReset(); }
    const LevelFeed& GetFeed() const { return m_feed; }
    const MeterBar& GetBar(int channel, int bar) const;

    // Input

    void mouse(CDrawContext* context, CPoint& where, int buttons) override;
    void mouseMove(CDrawContext* context, CPoint& where, int buttons) override;
    /// The dB-range drag; reports `kDbRangeChanged` with 0 during the drag and 1 at its end.
    virtual void captureMouse(CDrawContext* context, CPoint& where, int buttons);
    void MouseMovedAway(CDrawContext* context) override;

protected:
    void DoOwnerDrawInner(CDrawContext* context) override;
    void DoDrawBackground(CDrawContext* context) override;
    /// Bar area, background and dB scale: the first step of every redraw.
    virtual void DoDrawBackgroundDummy(CDrawContext* context);

    void DrawBar(CDrawContext* context, const CRect& bar, float levelDb, float holdDb, const MeterStops& stops);
    int DbToY(float dB, bool clamp) const { return Geometry().DbToY(dB, clamp); }
    void SetClipColour(int channel);
    void FillRect(CDrawContext* context, const CRect& rect);
    void FillRect(CDrawContext* context, const CRect& rect, const CColor& colour);
    void DrawString(CDrawContext* context, const char* text, const CRect& box, bool opaque, CHoriTxtAlign align);

private:
    MeterGeometry Geometry() const;
    /// Fills the whole meter with its colour and keeps where the bars lie.
    MeterGeometry ClearToBackground(CDrawContext* context);
    CRect ReadoutBox(int channel) const;
    void DrawChannel(CDrawContext* context, int channel, uint32_t now, const MeterStops& mainStops,
                     const MeterStops& secondStops);
    void DrawReadouts(CDrawContext* context, int channel);
    void DragDbRange(CDrawContext* context, CPoint& where);
    void ReportDbRange(float state);
    CPoint LocalPoint(const CPoint& where) const;

    LevelFeed m_feed;

    Ballistics m_digitalBallistics{0.0f, 0.75f};
    Ballistics m_rmsBallistics{0.8f, 0.5f};
    bool m_bSecondBar = true;
    bool m_bRmsPrimary = false;
    int m_nHoldTimeMs = 1000;
    float m_fTop = kDefaultTopDb;
    float m_fBottom = kDefaultBottomDb;
    float m_fReadoutFloor = 140;
    int m_nResetFont = kNormalFontSmall;
    const char* m_szReadoutFormat = "%.1f";

    /// [channel][bar]: bar 0 digital, bar 1 RMS, whichever of them is the main bar.
    MeterBar m_bars[kChannels][2] = {};

    const int m_nReadoutHeight;
    CRect m_readoutStrip;
    bool m_bHovering = false;
    CColor m_readoutColour[kChannels];

    EVolScale m_nScale = kVolScaleDigitalFsRms;
    int m_nBarStyle = kBarStylePlain;
    float m_fReference = 0;
    float m_fMiddleBound = -3;
    float m_fLowBound = -9;
    CColor m_holdMarkerColour = kWhiteCColor;
    MeterColours m_mainColours{kRedCColor, kYellowCColor, kGreenCColor};
    MeterColours m_secondColours{kRedCColor, kYellowCColor, kGreenCColor};

    // Set at each redraw
    int m_nBarTop = 0;
    int m_nBarBottom = 0;
    int m_nMiddleY = 0;
    int m_nLowY = 0;

    bool m_bDbDragEnabled = true;
    int m_nStripState = kStripNone;
    int m_nStripWidth = 12;
    CRect m_dbStrip;
};
