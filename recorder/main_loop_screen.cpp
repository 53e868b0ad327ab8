/*
 * Draws the changing parts of the main screen and brings that screen back after another view has
 * covered it. DrawMainScreen must succeed first: it stores in the state the two screen regions
 * that RestoreMainScreen later puts back. The copies are taken while no curve is marked as shown,
 * so markers, parameter columns and plots are drawn anew from the curves' present and shown flags.
 */
#include "recorder/main_loop_screen.h"

#include <cmath>

#include "graphics/primitives.h"
#include "plotkit/graphics_layer.h"
#include "plotkit/plot_labels.h"
#include "recorder/start_screen.h"

namespace recorder {

namespace {

constexpr int kMarkerY = 113, kMarkerW = 25, kMarkerH = 8;
constexpr int kMarkerX[2] = {443, 593};
constexpr std::uint8_t kCurveColour[2] = {controller::CURVE_COLOUR_K1, controller::CURVE_COLOUR_K2};

// Curve index 0 fills x 529 to 575 and index 1 x 579 to 625, so clearing one column leaves the
// other alone.
constexpr int kColumnX = 529, kColumnStep = 50, kColumnW = 46, kColumnTop = 225, kColumnBottom = 305;
constexpr std::size_t kColumnChars = 6;  // right-aligned at its end, the sixth touches the table's line
constexpr int kColumnRows[4] = {228, 248, 268, 288};

// The kept regions: the bottom bar and the right-hand panel with its keys and legend.
constexpr int kBarX0 = 0, kBarY0 = 320, kBarX1 = 639, kBarY1 = 349;
constexpr int kPanelX0 = 435, kPanelY0 = 20, kPanelX1 = 638, kPanelY1 = 318;

void Marker(int slot, bool shown) {
  const bool two_colour = plotkit::TwoColourLook();
  const std::uint8_t fill = shown ? (two_colour ? plotkit::kLightGrey : kCurveColour[slot])
                                  : (two_colour ? plotkit::kBlack : plotkit::kDarkGrey);
  const graphics::Rect r =
      plotkit::PixelRect(kMarkerX[slot], kMarkerY, kMarkerX[slot] + kMarkerW, kMarkerY + kMarkerH);
  graphics::FillRect(plotkit::Screen(), r, fill);
  graphics::FrameRect(plotkit::Screen(), r, two_colour ? plotkit::kLightGrey : plotkit::kWhite);
}

// Right-aligned so that the last character ends at `right`.
void RightAligned(int right, int y, const std::string& text) {
  plotkit::GText(false, plotkit::kLightGrey, right - plotkit::kCharWidth * static_cast<int>(text.size()), y,
                 text);
}

// A copy of the virtual rectangle when memory allows one.
std::optional<graphics::Image> KeepIfMemory(const LoopState& s, int x0, int y0, int x1, int y1) {
  const std::size_t bytes = graphics::ImageSize(plotkit::PixelRect(x0, y0, x1, y1));
  // The image limit is tested first, so memory is asked for only when the size is within it.
  if (bytes > plotkit::Graphics().image_memory_limit || !s.setup.memory_available(bytes)) return std::nullopt;
  return KeepScreenUnder(x0, y0, x1, y1);
}

void ParameterColumns(const LoopState& s) {
  for (const LoopCurve& curve : s.curves)
    if (curve.present) ParameterColumn(*curve.record, s.profile);
}

// A lag distance too wide for its column (4000 quarters and more, far beyond what the ramp
// dialog sets) is written by its whole part, so that it does not run over the next column.
std::string LagDistanceInColumn(float lag_distance) {
  std::string text = LagDistanceText(lag_distance);
  // 4001 quarters give "1000,25", seven characters, and become "1000"; 4000 give "1000,0", which
  // still fits. The comma is there in every text, so the search finds it.
  if (text.size() > kColumnChars) text.erase(text.find(','));
  return text;
}

}  // namespace

void CurveIndicator(bool k1_shown, bool k2_shown) {
  if (!plotkit::EnsureGraphics()) return;
  Marker(K1, k1_shown);
  Marker(K2, k2_shown);
}

// The distance counts quarters, and a fraction of one is cut off: 13.9 becomes 13, which is 3
// whole and 1 left, written "3,25". The sign is kept apart because the whole part can be 0, as for
// -2, written "-0,50".
std::string LagDistanceText(float lag_distance) {
  const double quarters = std::trunc(static_cast<double>(lag_distance));
  const std::string sign = quarters < 0 ? "-" : "";
  const double size = std::fabs(quarters);
  const auto whole = static_cast<long long>(std::trunc(size / 4));
  const auto quarter = static_cast<long long>(std::fmod(size, 4)) * 25;
  return sign + std::to_string(whole) + "," + std::to_string(quarter);
}

void ParameterColumn(const controller::CurveRecord& r, const RecorderProfile& profile) {
  if (!profile.has_ramp_keys || !plotkit::EnsureGraphics()) return;
  const int x0 = kColumnX + kColumnStep * r.curve_index;
  // The fill wipes the old values, since a shorter number would not cover a longer one.
  graphics::FillRect(plotkit::Screen(), plotkit::PixelRect(x0, kColumnTop, x0 + kColumnW, kColumnBottom),
                     plotkit::TwoColourLook() ? plotkit::kBlack : plotkit::kRed);
  const int right = x0 + kColumnW + 1;
  RightAligned(right, kColumnRows[0], std::to_string(r.max_speed));
  RightAligned(right, kColumnRows[1], std::to_string(r.target_speed));
  RightAligned(right, kColumnRows[2], LagDistanceInColumn(r.lag_distance));
  RightAligned(right, kColumnRows[3], plotkit::WholeNumberLabel(r.kv_factor));
}

bool DrawMainScreen(LoopState& s) {
  DrawStartScreen(s.profile);
  plotkit::PlotColumn(plotkit::kSmallPlotX, plotkit::kSmallPlotWidth, *s.Curve(K1).record, s.plot_style);
  CurveIndicator(false, false);
  s.bottom_bar = KeepIfMemory(s, kBarX0, kBarY0, kBarX1, kBarY1);
  s.right_hand = KeepIfMemory(s, kPanelX0, kPanelY0, kPanelX1, kPanelY1);
  return s.bottom_bar && s.right_hand;
}

void PlotShownCurve(const LoopState& s) {
  const LoopCurve* shown = s.Shown();
  // With no curve shown K1's record is plotted, so it must exist even when nothing was received.
  plotkit::PlotColumn(plotkit::kSmallPlotX, plotkit::kSmallPlotWidth,
                      shown != nullptr ? *shown->record : *s.curves[K1].record, s.plot_style);
}

void RestoreMainScreen(LoopState& s) {
  PutScreenBack(*s.bottom_bar, kBarX0, kBarY0);
  ClearPlotRegion();
  PutScreenBack(*s.right_hand, kPanelX0, kPanelY0);
  // The panel's area takes in both markers and the parameter columns, so these are drawn after it
  // is back; the other way round the kept copy would wipe them.
  CurveIndicator(s.curves[K1].shown, s.curves[K2].shown);
  ParameterColumns(s);
  PlotShownCurve(s);
}

}  // namespace recorder
