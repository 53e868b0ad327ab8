#pragma once
// The curve plots: a received curve drawn over time as relative position, speed or lag distance,
// small in one of the main screen's three panels or enlarged over the whole plot region.
#include <cstdint>

#include "controller/curve_record.h"
#include "plotkit/axis_titles.h"

namespace plotkit {

using controller::CurveRecord;

// Which curve of a record a plot shows; also the index into its extremes and view ranges.
enum PlotKind : std::uint8_t { PLOT_KIND_POSITION = 0, PLOT_KIND_SPEED = 1, PLOT_KIND_LAG = 2 };
inline constexpr int kPlotKinds = 3;

// What the builds draw differently, and the titles of the language in use. The QTAM build has the
// commanded position to show beside the actual one, and writes the start time of an enlarged
// window as well as its end.
struct PlotStyle {
  bool command_curve = true;
  bool start_time_label = true;
  const AxisTitles* titles = nullptr;
};

// The style of a build (QTAM: has_command_curve) with the titles of the selected language.
PlotStyle PlotStyleFor(bool has_command_curve, const AxisTitles& titles);

// The main screen's small plots: x 5, width 420, height 97, one under the other.
inline constexpr int kSmallPlotX = 5;
inline constexpr int kSmallPlotWidth = 420;
inline constexpr int kSmallPlotHeight = 97;
inline constexpr int kSmallPlotY[kPlotKinds] = {20, 120, 220};

// One small plot in the rectangle (x, y, w, h): panel, title, plot area and, for a curve with
// samples, zero line, curve, value labels and time label.
void PlotSmall(int x, int y, int w, int h, PlotKind kind, const CurveRecord& record, PlotStyle style);

// The three small plots of a record at x with width w, in the main screen's rows.
void PlotColumn(int x, int w, const CurveRecord& record, PlotStyle style);

// The plot enlarged over the region from row 20 to row 310, showing the record's view range of
// that kind.
void PlotLarge(PlotKind kind, const CurveRecord& record, PlotStyle style);

// Where the enlarged plot of a kind draws a sample of its view range: the pixel column, and the
// pixel rows of the plot area's interior from top to bottom.
struct LargePlotColumn {
  int x, y0, y1;
};
LargePlotColumn LargePlotColumnAt(PlotKind kind, const CurveRecord& record, int sample);

}  // namespace plotkit
