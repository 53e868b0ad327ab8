#include "tool/control/control_input.h"

#include <cstdio>
#include <optional>
#include <string>

#include "protocol/control.h"
#include "textkit/vio.h"
#include "textkit/window.h"
#include "tool/control/control_boxes.h"
#include "tool/control/control_layout.h"
#include "tool/control/control_state.h"
#include "tool/control/control_texts.h"

namespace tool {
namespace {

constexpr int kPauseDigits = 2;
constexpr unsigned kFirstRepeatTicks = 6;

// Digits typed into the field of the active box until Enter or Esc; a digit beyond max_digits
// starts the number again. Enter gives what was typed (perhaps nothing), Esc nothing at all.
std::optional<std::string> DigitEntry(int max_digits) {
  std::string digits;
  for (;;) {
    const textkit::KeyCode key = textkit::KeyRead();
    if (key == textkit::KEY_ENTER) return digits;
    if (key == textkit::KEY_ESC) return std::nullopt;
    if (key < '0' || key > '9') continue;
    if (static_cast<int>(digits.size()) == max_digits) digits.clear();
    digits.push_back(static_cast<char>(key));
    ShowDigitField(kDigitFieldRow, kDigitFieldLastColumn, max_digits, digits);
  }
}

// The digits typed into the target box, which is gone again once they are taken.
std::optional<std::string> TypedTarget() {
  const textkit::ScopedWindow box = OpenControlBox(8, 6, 22, 5);
  textkit::ViewPutString(1, 1, kControlTexts().target_prompt);
  return DigitEntry(kTargetDigits);
}

// The same for the pause of the automatic run.
std::optional<std::string> TypedPause() {
  const ControlTexts& texts = kControlTexts();
  const textkit::ScopedWindow box = OpenControlBox(8, 6, 22, 5);
  textkit::ViewPutString(1, 0, texts.pause_line1);
  textkit::ViewPutString(1, 1, texts.pause_line2);
  textkit::ViewPutString(1, 2, texts.pause_line3);
  return DigitEntry(kPauseDigits);
}

void InputErrorBox() {
  const ControlTexts& texts = kControlTexts();
  const textkit::ScopedWindow box = OpenControlBox(10, 6, 40, 5);
  textkit::ViewPutString(2, 0, texts.input_error);
  textkit::ViewPutString(2, 1, texts.only_positions);
  textkit::ViewPutString(14, 1, std::to_string(Control().position_count));
  textkit::ViewPutString(2, 2, texts.programmed);
  textkit::MouseShow();
  for (;;) {
    textkit::Event event;
    textkit::EventWait(event);
    if (event.code == textkit::EV_KEY || event.code == textkit::EV_LEFT_DOWN) return;
  }
}

// An event other than the report of the pressed cell itself, which the first read after a press
// at a new place gives as a move.
bool EventCame(const textkit::Event& press) {
  textkit::Event event;
  textkit::EventRead(event);
  if (event.code == textkit::EV_NONE) return false;
  return !(event.code == textkit::EV_MOVE && event.x == press.x && event.y == press.y);
}

bool QuietFor(unsigned ticks, const textkit::Event& press) {
  for (unsigned tick = 0; tick < ticks; ++tick) {
    if (EventCame(press)) return false;
    textkit::Delay(1, 1);
  }
  return true;
}

}  // namespace

int TargetInput() {
  textkit::MouseHide();
  const auto digits = TypedTarget();
  int taken = 0;
  if (digits && !digits->empty()) {
    const int value = std::stoi(*digits);
    if (value > protocol::TargetLimit(Control().position_count)) {
      InputErrorBox();
    } else {
      Control().target_position = static_cast<std::uint16_t>(value);
      taken = 1;
    }
  }
  ShowTargetPosition(Control().target_position);
  textkit::MouseShow();
  return taken;
}

void TargetStep(int delta) {
  int target = Control().target_position + delta;
  if (target < 1) target = 1;
  const int limit = protocol::TargetLimit(Control().position_count);
  if (target > limit) target = limit;
  Control().target_position = static_cast<std::uint16_t>(target);
  ShowTargetPosition(target);
}

void TargetStepHeld(int button, const textkit::Event& press) {
  const int delta = StepButtonDelta(button);
  textkit::MouseHide();
  ShowStepButton(button, true);
  TargetStep(delta);
  for (unsigned wait = kFirstRepeatTicks; QuietFor(wait, press); wait = 1) TargetStep(delta);
  ShowStepButton(button, false);
  textkit::MouseShow();
}

void PauseInput() {
  textkit::MouseHide();
  const auto digits = TypedPause();
  if (digits && !digits->empty())
    Control().pause_seconds = static_cast<std::uint16_t>(std::max(1, std::stoi(*digits)));
  textkit::MouseShow();
}

}  // namespace tool
