/*
 * Shows the progress of a receive in a saved pop-up area and failures in a message box.
 * OpenProgressWindow must come before ShowComputingLines, which repaints only the text inside the
 * open panel, and CloseProgressWindow puts the old screen back.
 */
#include "recorder/display/receive_window.h"

#include "graphics/primitives.h"
#include "plotkit/graphics_layer.h"
#include "recorder/display/widgets.h"

namespace recorder {

namespace {

constexpr int kWindowX = 400, kWindowY = 60, kWindowW = 200, kWindowH = 70;
constexpr std::uint8_t kWindowColour = 5;
constexpr std::uint8_t kLineColour = 3;
constexpr int kLineX = 433, kLine1Y = 77, kLine2Y = 97;

void Lines(std::string_view line_1, std::string_view line_2) {
  plotkit::GText(false, kLineColour, kLineX, kLine1Y, line_1);
  plotkit::GText(false, kLineColour, kLineX, kLine2Y, line_2);
}

}  // namespace

void ReceiveWindow::OpenProgressWindow(std::string_view line_1, std::string_view line_2) {
  SaveArea(kWindowX, kWindowY, kWindowW, kWindowH, kWindowColour);
  Lines(line_1, line_2);
}

void ReceiveWindow::ShowComputingLines(std::string_view line_1, std::string_view line_2) {
  // Clears only the text block, so the new lines do not mix with the old ones. The colour follows
  // the choice SaveArea made for the panel, black in the two-colour look; otherwise a patch would
  // show.
  graphics::FillRect(plotkit::Screen(), plotkit::PixelRect(432, 76, 568, 117),
                     plotkit::TwoColourLook() ? plotkit::kBlack : kWindowColour);
  Lines(line_1, line_2);
}

void ReceiveWindow::CloseProgressWindow() { RestoreArea(kWindowX, kWindowY); }

// Blocks until the user answers. With one button there is nothing to choose, so the index is
// dropped.
void ReceiveWindow::ShowFailureBox(const acquisition::FailureBox& box) {
  MessageBox({.x = 250,
              .y = 150,
              .colour = plotkit::kRed,
              .lines = box.lines,
              .labels = {box.button},
              .default_index = 0});
}

}  // namespace recorder
