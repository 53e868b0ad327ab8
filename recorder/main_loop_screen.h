#pragma once
// The main screen of the loop: the start screen with its kept regions, the curve markers, the
// parameter column of the legend, and the screen put back after a view that covered it.
#include <string>

#include "recorder/main_loop_state.h"

namespace recorder {

// The marker of each curve, filled in its colour while the plot panels show it.
void CurveIndicator(bool k1_shown, bool k2_shown);

// The QTAM build's legend column of a curve under "K1" or "K2": maximum and target speed, lag
// distance in quarters and kv factor. Nothing in a build without it.
void ParameterColumn(const controller::CurveRecord& record, const RecorderProfile& profile);

// A lag distance in quarter units as the legend writes it: whole part, comma, the quarter as
// 0, 25, 50 or 75, one sign in front ("25,75" for 103, "-0,75" for -3).
std::string LagDistanceText(float lag_distance);

// The start screen: background, empty plot panels, bars and banner, the right-hand panel with the
// legend, markers and soft keys. Then the bottom bar and the right-hand panel are kept for putting
// back; false when memory for the copies is missing.
bool DrawMainScreen(LoopState& state);

// The three plot panels of the curve shown (the empty ones of K1 when none is).
void PlotShownCurve(const LoopState& state);

// After the comparison: the bottom bar and the right-hand panel as kept, the markers and parameter
// columns as they were, and the plots of the curve shown.
void RestoreMainScreen(LoopState& state);

}  // namespace recorder
