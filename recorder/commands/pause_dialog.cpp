/*
 * Runs a modal dialog that steps a number of seconds up or down. PauseDialog saves the screen
 * area, draws the layout and enters RunDialog, which waits for events, lets Chosen turn each into
 * a button index, and redraws the value after a step. The mouse pointer is hidden around all
 * drawing and shown again while the dialog waits.
 */
#include "recorder/commands/pause_dialog.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "graphics/primitives.h"
#include "plotkit/graphics_layer.h"
#include "recorder/commands/dialog_buttons.h"
#include "recorder/display/widgets.h"
#include "textkit/input.h"

namespace recorder::commands {
namespace {

constexpr int kLeft = 80, kTop = 175, kWidth = 350, kHeight = 120;
// The lower limit of 1 keeps 0 free as the result for cancel.
constexpr int kShortest = 1, kLongest = 60;

// These are the indices into kButtons, so both must keep the same order; kPauseButtons is the
// array size.
enum PauseButton : std::size_t { kShorter, kLonger, kCancel, kConfirm, kPauseButtons };

using PauseButtons = std::array<Button, kPauseButtons>;

constexpr PauseButtons kButtons{
    Button{kButtonUp, 0, 220, 225, 40, 15, "<(F1)", 4}, Button{kButtonUp, 0, 350, 225, 40, 15, "(F2)>", 3},
    Button{kButtonUp, 0, 100, 260, 80, 15, "ESC", 1}, Button{kButtonUp, 0, 310, 260, 80, 15, "OK", 1}};

void DrawValue(int seconds) {
  // The fill covers the same rectangle as the frame and wipes the old digits, so the frame has to
  // be drawn after it.
  graphics::FillRect(plotkit::Screen(), plotkit::PixelRect(270, 222, 340, 242), plotkit::kLightGrey);
  FieldFrame(270, 222, 340, 242);
  plotkit::GText(true, plotkit::kYellow, 315, 226, std::to_string(seconds));
}

void DrawLayout(const acquisition::AutomaticTexts& texts, int seconds) {
  for (const Button& b : kButtons) GButton(b);
  for (const int y : {215, 250}) plotkit::VirtualLine(80, y, 425, y, plotkit::LookColour(plotkit::kWhite));
  plotkit::GText(false, plotkit::kYellow, 90, 185, texts[3]);
  plotkit::GText(false, plotkit::kYellow, 90, 202, texts[4]);
  DrawValue(seconds);
}

// The button that a key or a press chooses.
std::optional<std::size_t> Chosen(const textkit::Event& event) {
  // A press beside the buttons gives nullopt, and RunDialog goes on waiting.
  if (event.code == textkit::EV_LEFT_DOWN)
    return ButtonAt(std::span<const Button>(kButtons), event.x, event.y);
  if (event.code != textkit::EV_KEY) return std::nullopt;
  switch (event.key) {
    case textkit::KEY_F1:
      return kShorter;
    case textkit::KEY_F2:
      return kLonger;
    case textkit::KEY_ESC:
    case 'E':
    case 'e':
      return kCancel;
    case textkit::KEY_ENTER:
    case 'O':
    case 'o':
      return kConfirm;
    default:
      return std::nullopt;
  }
}

// The value chosen, or 0 for cancel.
int RunDialog(int seconds) {
  for (;;) {
    textkit::Event event;
    textkit::EventWait(event);
    const std::optional<std::size_t> button = Chosen(event);
    if (!button) continue;
    if (*button == kCancel) return 0;
    if (*button == kConfirm) return seconds;
    textkit::MouseHide();
    ShowPressed(kButtons[*button], true);
    // Clamped after the step: F2 at 60 stays at 60, and F1 at 1 stays at 1.
    seconds = std::clamp(seconds + (*button == kLonger ? 1 : -1), kShortest, kLongest);
    DrawValue(seconds);
    ShowPressed(kButtons[*button], false);
    textkit::MouseShow();
  }
}

}  // namespace

int PauseDialog(int pause_seconds, const acquisition::AutomaticTexts& texts) {
  textkit::MouseHide();
  SaveArea(kLeft, kTop, kWidth, kHeight, plotkit::kBlue);
  // A start value outside the range is pulled in, 0 to 1 and 90 to 60, here and again for
  // RunDialog, so the value drawn is the one that is stepped.
  DrawLayout(texts, std::clamp(pause_seconds, kShortest, kLongest));
  textkit::MouseShow();
  const int chosen = RunDialog(std::clamp(pause_seconds, kShortest, kLongest));
  textkit::MouseHide();
  RestoreArea(kLeft, kTop);
  return chosen;
}

}  // namespace recorder::commands
