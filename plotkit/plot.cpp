// A plot: a panel with its title, a black plot area in a white frame, the value labels in the
// column to its left and the time axis below it. The curve is mapped as a window onto the plot
// area's black interior and clipped to it, so that nothing is ever drawn over the frame.
#include "plotkit/plot.h"

#include <algorithm>
#include <span>
#include <string>

#include "graphics/primitives.h"
#include "plotkit/boxes.h"
#include "plotkit/graphics_layer.h"
#include "plotkit/plot_labels.h"

namespace plotkit {

namespace {

constexpr std::uint16_t kZeroLinePattern = 0x1323;
constexpr std::uint8_t kCommandColour = 5;
constexpr std::uint8_t kDarkShade = 8;  // a curve colour less this is its dark shade
constexpr double kTickStart = 0.9;      // ticks run over the last tenth of the label column

// Where one plot's parts lie, in virtual units.
struct PlotLayout {
  int frame_x0, frame_y0, frame_x1, frame_y1;  // the plot area's white frame
  int label_x0;                                // the value label column runs from here to the frame
  int time_y;                                  // the row of the time labels
  int time_tick_y1;                            // the time ticks run from the frame down to here
};

PlotLayout SmallLayout(int x, int y, int w, int h) {
  return {x + 56, y + 2, x + w - 2, y + h - 16, x, y + h - 14, y + h - 10};
}

// The enlarged panel (5, 20, 620, 290) has its title on top, so its plot area starts lower.
constexpr int kLargeX = 5, kLargeY = 20, kLargeW = 620, kLargeH = 290;
PlotLayout LargeLayout() {
  constexpr int x = kLargeX, y = kLargeY, w = kLargeW, h = kLargeH;
  return {x + 56, y + 16, x + w - 4, y + h - 18, x, y + h - 16, y + h - 12};
}

// A world window mapped onto pixels: x0 at the left edge, x1 at the right; y0 at the bottom, y1
// at the top (values grow upwards). Both spans are at least 1, so the mapping never divides by 0.
struct WorldMap {
  graphics::Rect px;
  double x0, x1, y0, y1;
  int X(double wx) const { return graphics::ToPixel(px.x0 + (wx - x0) * (px.x1 - px.x0) / (x1 - x0)); }
  int Y(double wy) const { return graphics::ToPixel(px.y1 - (wy - y0) * (px.y1 - px.y0) / (y1 - y0)); }
};

struct Range {
  double lo, hi;
};

// lo .. hi, or lo .. lo + 1 when hi does not lie above lo (a flat curve, one sample).
Range AtLeastOneWide(double lo, double hi) { return {lo, hi > lo ? hi : lo + 1}; }

Range ValueRange(const CurveRecord& r, PlotKind kind) {
  return AtLeastOneWide(r.curve_minimum[kind], r.curve_maximum[kind]);
}

int SampleCount(const CurveRecord& r) {
  return std::clamp(static_cast<int>(r.sample_count), 0, static_cast<int>(controller::CURVE_CAPACITY));
}

std::span<const float> Curve(const CurveRecord& r, PlotKind kind) {
  switch (kind) {
    case PLOT_KIND_SPEED:
      return r.speed_curve;
    case PLOT_KIND_LAG:
      return r.lag_curve;
    case PLOT_KIND_POSITION:
      break;
  }
  return r.position_curve;
}

// Every step-th sample's pixel from `begin` on, below `end`.
int StepFor(int samples, int width) { return std::max(1, width > 0 ? samples / width : 1); }

// The colours one look gives a plot's elements.
struct PlotColours {
  std::uint8_t zero_line, curve, curve_line, command, ticks;
  bool dots;  // a dot in the curve colour at each drawn sample
};

// In the two-colour look the panel and the plot area are both black: everything a plot draws is
// light grey, or it would not show.
PlotColours TwoColourPlot(bool dots) { return {kLightGrey, kLightGrey, kLightGrey, kLightGrey, kLightGrey, dots}; }

PlotColours SmallColours(const CurveRecord& r) {
  if (TwoColourLook()) return TwoColourPlot(false);
  const auto curve = static_cast<std::uint8_t>(r.curve_colour);
  return {kDarkGrey, curve, curve, kCommandColour, kBlack, false};
}

// The enlarged plot draws its line in the curve's dark shade and dots in the curve colour.
PlotColours LargeColours(const CurveRecord& r) {
  if (TwoColourLook()) return TwoColourPlot(true);
  const auto curve = static_cast<std::uint8_t>(r.curve_colour);
  return {kDarkGrey,      curve,  static_cast<std::uint8_t>(curve - kDarkShade),
          kCommandColour, kBlack, DisplayClass() >= kClassEga};
}

graphics::Rect PlotFrame(const PlotLayout& l) { return PixelRect(l.frame_x0, l.frame_y0, l.frame_x1, l.frame_y1); }

// The plot area inside its frame: what the curve is clipped to.
graphics::Rect Interior(const graphics::Rect& frame) { return {frame.x0 + 1, frame.y0 + 1, frame.x1 - 1, frame.y1 - 1}; }

// The black plot area in its white frame; gives the interior that the curve is clipped to.
graphics::Rect PlotArea(const PlotLayout& l) {
  const graphics::Rect frame = PlotFrame(l);
  const graphics::Rect inside = Interior(frame);
  graphics::FillRect(Screen(), inside, kBlack);
  graphics::FrameRect(Screen(), frame, LookColour(kWhite));
  return inside;
}

void ZeroLine(const WorldMap& m, double x_end, std::uint8_t colour) {
  graphics::DrawLine(Screen(), m.X(m.x0), m.Y(0), m.X(x_end), m.Y(0), colour, kZeroLinePattern);
}

// From (begin, values[begin]) a line to every step-th sample below `end`.
void CurveLine(const WorldMap& m, std::span<const float> values, int begin, int end, int step,
               std::uint8_t colour) {
  if (begin >= end) return;
  int px = m.X(begin), py = m.Y(values[begin]);
  for (int i = begin; i < end; i += step) {
    const int qx = m.X(i), qy = m.Y(values[i]);
    graphics::DrawLine(Screen(), px, py, qx, qy, colour);
    px = qx;
    py = qy;
  }
}

// A dot on each sample that CurveLine joined, drawn over the line.
void CurveDots(const WorldMap& m, std::span<const float> values, int begin, int end, int step,
               std::uint8_t colour) {
  for (int i = begin; i < end; i += step) Screen().PutPixel(m.X(i), m.Y(values[i]), colour);
}

int VirtualX(int pixel_x) {
  return static_cast<int>(pixel_x * static_cast<double>(kVirtualWidth) / Screen().width());
}
int VirtualY(int pixel_y) {
  return static_cast<int>(pixel_y * static_cast<double>(kVirtualHeight) / Screen().height());
}

// The value column beside the plot area: ticks at values, labels right-aligned left of them.
class LabelColumn {
 public:
  LabelColumn(const PlotLayout& l, const graphics::Rect& inside, Range values, std::uint8_t tick_colour)
      : map_{{ScaleX(l.label_x0), inside.y0, inside.x0 - 2, inside.y1}, 0, 1, values.lo, values.hi},
        panel_x0_(l.label_x0),
        tick_colour_(tick_colour) {}

  // A tick at the value, labelled with it; `shift` moves the label that many characters further right.
  void Tick(double value, int shift = 0) const {
    const int y = map_.Y(value);
    if (y < map_.px.y0 || y > map_.px.y1) return;  // outside the column: no tick and no label there
    const int tick_x0 = map_.X(kTickStart);
    graphics::DrawLine(Screen(), tick_x0, y, map_.px.x1, y, tick_colour_);
    const int right = VirtualX(tick_x0) + shift * kCharWidth;
    // As wide as the room between the panel's frame and the tick allows.
    const std::string label = WholeNumberLabelWithin(
        value, static_cast<std::size_t>(std::max(0, right - panel_x0_ - 1) / kCharWidth));
    // Centred on its tick, but kept within the column, so that a label at the top or bottom of the
    // range does not reach out of the panel.
    const int top = std::max(VirtualY(map_.px.y0),
                             std::min(VirtualY(y) - kLineHeight / 2, VirtualY(map_.px.y1) - kLineHeight));
    GText(false, kBlack, right - kCharWidth * static_cast<int>(label.size()), top, label);
  }

 private:
  WorldMap map_;
  int panel_x0_;  // the panel's left-hand frame, virtual
  std::uint8_t tick_colour_;
};

void ValueLabels(const LabelColumn& column, PlotKind kind, const CurveRecord& r) {
  constexpr double kShiftFrom = 1000000;
  switch (kind) {
    case PLOT_KIND_POSITION: {
      const double top = r.curve_maximum[PLOT_KIND_POSITION];
      column.Tick(top, top >= kShiftFrom ? 1 : 0);
      column.Tick(0);
      break;
    }
    case PLOT_KIND_SPEED:
      if (r.peak_speed <= 0) break;
      column.Tick(r.peak_speed);
      column.Tick(0);
      break;
    case PLOT_KIND_LAG:
      column.Tick(r.peak_lag);
      column.Tick(std::max(0.0, static_cast<double>(r.curve_minimum[PLOT_KIND_LAG])));
      break;
  }
}

// Ticks from below the frame half-way down the time strip at both ends of the axis.
void TimeTicks(const PlotLayout& l, const graphics::Rect& inside, std::uint8_t colour) {
  const int y0 = ScaleY(l.frame_y1) + 1, y1 = ScaleY(l.time_tick_y1);
  for (const int x : {inside.x0, inside.x1}) graphics::DrawLine(Screen(), x, y0, x, y1, colour);
}

void TimeLabelRight(const PlotLayout& l, double ms) {
  const std::string label = TimeLabel(ms);
  GText(false, kBlack, l.frame_x1 - 1 - kCharWidth * static_cast<int>(label.size()), l.time_y, label);
}

// Clear of the left-hand tick, which would otherwise run down the first digit ("0ms" read "bms").
void TimeLabelLeft(const PlotLayout& l, double ms) {
  constexpr int kClearOfTick = 3;
  GText(false, kBlack, l.frame_x0 + kClearOfTick, l.time_y, TimeLabel(ms));
}

std::string_view Title(const PlotStyle& style, PlotKind kind) {
  return style.titles != nullptr ? (*style.titles)[kind] : std::string_view();
}

// Draws into the interior only, then gives the whole screen back.
class ClipTo {
 public:
  explicit ClipTo(const graphics::Rect& r) { Screen().SetClip(r); }
  ~ClipTo() { Screen().ResetClip(); }
  ClipTo(const ClipTo&) = delete;
  ClipTo& operator=(const ClipTo&) = delete;
};

// The enlarged plot's view range of a record with n > 0 samples, mapped onto its interior.
struct LargeWindow {
  int begin, end;
  WorldMap map;
};

LargeWindow LargeWindowOf(PlotKind kind, const CurveRecord& record, const graphics::Rect& inside, int n) {
  const int begin = std::clamp(static_cast<int>(record.view_begin[kind]), 0, n - 1);
  const int end = std::clamp(static_cast<int>(record.view_end[kind]), begin + 1, n);
  const Range across = AtLeastOneWide(begin, end);
  const Range values = ValueRange(record, kind);
  return {begin, end, WorldMap{inside, across.lo, across.hi, values.lo, values.hi}};
}

// Every step-th sample from begin on, below end.
struct SampleSpan {
  int begin, end, step;
};

// Clipped to the plot area's interior: the zero line up to zero_line_end, the QTAM build's command
// curve in the position plot, and the curve, with its dots where the look has them.
void Curves(const WorldMap& map, const CurveRecord& record, PlotKind kind, const PlotStyle& style,
            const PlotColours& colours, SampleSpan span, double zero_line_end) {
  const ClipTo clip(map.px);
  ZeroLine(map, zero_line_end, colours.zero_line);
  if (style.command_curve && kind == PLOT_KIND_POSITION)
    CurveLine(map, record.command_curve, span.begin, span.end, span.step, colours.command);
  CurveLine(map, Curve(record, kind), span.begin, span.end, span.step, colours.curve_line);
  if (colours.dots) CurveDots(map, Curve(record, kind), span.begin, span.end, span.step, colours.curve);
}

}  // namespace

PlotStyle PlotStyleFor(bool has_command_curve, const AxisTitles& titles) {
  return {has_command_curve, has_command_curve, &titles};
}

void PlotSmall(int x, int y, int w, int h, PlotKind kind, const CurveRecord& record, PlotStyle style) {
  if (!EnsureGraphics()) return;
  const PlotLayout layout = SmallLayout(x, y, w, h);
  GPanel(false, kDarkGrey, kWhite, kBlack, x, y, w, h, 2);
  GText(false, kWhite, x + 60, y + h - 14, Title(style, kind));
  const graphics::Rect inside = PlotArea(layout);
  const int n = SampleCount(record);
  if (n <= 0) return;

  const PlotColours colours = SmallColours(record);
  const Range across = AtLeastOneWide(0, n - 1);
  const Range values = ValueRange(record, kind);
  const WorldMap map{inside, across.lo, across.hi, values.lo, values.hi};
  Curves(map, record, kind, style, colours, {0, n, StepFor(n, w)}, n);
  ValueLabels(LabelColumn(layout, inside, values, colours.ticks), kind, record);
  TimeTicks(layout, inside, colours.ticks);
  TimeLabelRight(layout, SampleTimeMs(n, record.sample_period));
}

void PlotColumn(int x, int w, const CurveRecord& record, PlotStyle style) {
  for (int k = 0; k < kPlotKinds; ++k)
    PlotSmall(x, kSmallPlotY[k], w, kSmallPlotHeight, static_cast<PlotKind>(k), record, style);
}

void PlotLarge(PlotKind kind, const CurveRecord& record, PlotStyle style) {
  if (!EnsureGraphics()) return;
  const PlotLayout layout = LargeLayout();
  GPanel(false, kDarkGrey, kWhite, kBlack, kLargeX, kLargeY, kLargeW, kLargeH, 6);
  GText(false, kWhite, 75, 22, Title(style, kind));
  const graphics::Rect inside = PlotArea(layout);
  const int n = SampleCount(record);
  if (n <= 0) return;

  const PlotColours colours = LargeColours(record);
  const auto [begin, end, map] = LargeWindowOf(kind, record, inside, n);
  const Range values = ValueRange(record, kind);
  Curves(map, record, kind, style, colours, {begin, end, StepFor(n, kLargeW)}, end);
  ValueLabels(LabelColumn(layout, inside, values, colours.ticks), kind, record);
  TimeTicks(layout, inside, colours.ticks);
  TimeLabelRight(layout, SampleTimeMs(record.view_end[kind], record.sample_period));
  if (style.start_time_label)
    TimeLabelLeft(layout, SampleTimeMs(record.view_begin[kind], record.sample_period));
}

LargePlotColumn LargePlotColumnAt(PlotKind kind, const CurveRecord& record, int sample) {
  const graphics::Rect inside = Interior(PlotFrame(LargeLayout()));
  const int n = std::max(SampleCount(record), 1);
  return {LargeWindowOf(kind, record, inside, n).map.X(sample), inside.y0, inside.y1};
}

}  // namespace plotkit
