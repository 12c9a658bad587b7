#pragma once

// The ids of the images inside the library. Image N is resources/images/N.png, made by scripts/make-artwork.

// Panels.
constexpr int kBitmapFrontPanel = 161;
constexpr int kBitmapBackPanel = 114;

// Buttons hold the off image above the on image. The top row:
constexpr int kBitmapBypass = 139;
constexpr int kBitmapUndo = 150;
constexpr int kBitmapUndoDisabled = 158;
constexpr int kBitmapRedo = 148;
constexpr int kBitmapRedoDisabled = 157;
constexpr int kBitmapAB = 133;
constexpr int kBitmapCopyAToB = 155;
constexpr int kBitmapCopyBToA = 154;
constexpr int kBitmapReset = 149;

// The analyser.
constexpr int kBitmapAnalyserSource = 136;
constexpr int kBitmapAnalyserOn = 137;
constexpr int kBitmapAnalyserBands = 135;
constexpr int kBitmapColors = 140;

// The channels.
constexpr int kBitmapLeftPlusRight = 143;
constexpr int kBitmapLeft = 142;
constexpr int kBitmapRight = 147;
constexpr int kBitmapMidPlusSide = 162;
constexpr int kBitmapMid = 163;
constexpr int kBitmapSide = 160;
constexpr int kBitmapMidSideMode = 164;
constexpr int kBitmapChannelLink = 144;

// Filters and trims.
constexpr int kBitmapHighPass = 141;
constexpr int kBitmapLowPass = 146;
constexpr int kBitmapTrimLink = 145;

// The back panel.
constexpr int kBitmapQualityLink = 156;

// Knob strips hold their frames one below the other, from the lowest value to the highest.
constexpr int kBitmapTrimLeftKnob = 152;
constexpr int kBitmapTrimRightKnob = 153;
constexpr int kTrimKnobFrames = 127;
