/*
 * Paints the start screen from back to front: the background, the two bars, the right-hand panel
 * with its titled boxes and legend, and last the soft keys. Each step draws over what came before,
 * so the order matters. Coordinates are fixed virtual ones, and the texts come from the table
 * RecorderText gives at the time of the call.
 */
#include "recorder/start_screen.h"

#include "graphics/primitives.h"
#include "plotkit/graphics_layer.h"
#include "recorder/display/widgets.h"
#include "recorder/soft_keys.h"
#include "recorder/texts.h"

namespace recorder {

namespace {

void Background() {
  graphics::FillRect(plotkit::Screen(),
                     plotkit::PixelRect(0, 0, plotkit::kVirtualWidth - 1, plotkit::kVirtualHeight - 1),
                     plotkit::TwoColourLook() ? plotkit::kBlack : plotkit::kLightGrey);
}

void Bars(const RecorderProfile& profile) {
  plotkit::GBox(false, plotkit::kRed, plotkit::kWhite, 0, 0, 639, 17);
  plotkit::GBox(false, plotkit::kRed, plotkit::kWhite, 0, 322, 639, 27);
  plotkit::GText(false, plotkit::kLightGrey, 4, 2, profile.banner);
}

// A panel of the right-hand side with its inverse title strip.
void TitledPanel(int y, int h, int title_x, MainText title) {
  plotkit::GBox(false, plotkit::kLightGrey, plotkit::kWhite, 438, y, 189, h);
  plotkit::GBox(true, plotkit::kRed, plotkit::kWhite, 438, y, 189, 14);
  plotkit::GText(true, plotkit::kLightGrey, title_x, y + 1, (*RecorderText().main)[title]);
}

void Legend(const RecorderProfile& profile) {
  plotkit::GBox(false, plotkit::kRed, plotkit::kYellow, 438, 203, 189, 105);
  // Without ramp keys the legend stays an empty frame.
  if (!profile.has_ramp_keys) return;
  // The table's lines in the legend's frame colour, grey in the two-colour look.
  const std::uint8_t line = plotkit::TwoColourLook() ? plotkit::kLightGrey : plotkit::kYellow;
  // The column lines span the frame's full height, 203 + 105 = 308.
  for (int x : {528, 578}) plotkit::VirtualLine(x, 203, x, 308, line);
  plotkit::VirtualLine(438, 223, 627, 223, line);
  const auto& main = *RecorderText().main;
  plotkit::GText(false, plotkit::kLightGrey, 439, 208, main[MAIN_LEGEND_HEAD]);
  // The four rows land at 228, 248, 268 and 288, all below the heading's line at 223.
  int y = 228;
  for (MainText row : {MAIN_LEGEND_MAX_SPEED, MAIN_LEGEND_TARGET_SPEED, MAIN_LEGEND_LAG, MAIN_LEGEND_KV}) {
    plotkit::GText(false, plotkit::kLightGrey, 439, y, main[row]);
    y += 20;
  }
}

void RightHandPanel(const RecorderProfile& profile) {
  plotkit::GPanel(false, plotkit::kDarkGrey, plotkit::kWhite, plotkit::kBlack, 435, 20, 195, 290, 6);
  // Heights and tops leave a gap of 3 between boxes: 23 + 40 = 63, then 66; 66 + 65 = 131, then
  // 134.
  TitledPanel(23, 40, 500, MAIN_RECEIVE_TITLE);
  TitledPanel(66, 65, 500, MAIN_SHOW_TITLE);
  TitledPanel(134, 65, 490, MAIN_ZOOM_TITLE);
  Legend(profile);
}

void SoftKeys(const RecorderProfile& profile) {
  const SoftKeyTable& keys = *RecorderText().soft_keys;
  // Starts at 3 because the plot areas are no buttons, and stops at 16, before the keys of the
  // zoom and compare bars.
  for (int i = kFirstBarKey; i <= kLastMainKey; ++i)
    if (KeyExists(i, profile.has_ramp_keys)) GButton(keys[static_cast<std::size_t>(i)]);
}

}  // namespace

void DrawStartScreen(const RecorderProfile& profile) {
  Background();
  Bars(profile);
  RightHandPanel(profile);
  SoftKeys(profile);
}

}  // namespace recorder
