#include "recorder/commands/ramp_dialog.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "graphics/primitives.h"
#include "plotkit/graphics_layer.h"
#include "protocol/ramp_math.h"
#include "recorder/commands/dialog_buttons.h"
#include "recorder/display/button_hit.h"
#include "recorder/display/widgets.h"
#include "textkit/input.h"

namespace recorder::commands {
namespace {

using textkit::Event;

constexpr int kLeft = 80, kTop = 75, kWidth = 350, kHeight = 200;
constexpr int kKeyStepLimit = 100;
constexpr int kMouseStepLimit = 1000;
// A held mouse button steps at once, then again every two ticks (about a tenth of a second).
constexpr std::uint32_t kHoldRepeatTicks = 2;

// --- layout -----------------------------------------------------------------------------------

// The rows of the dialog: maximum speed, target speed, lag distance and kv factor, each with its
// label and its value in a frame that starts three units above the text. The kv field is lower
// than the others.
struct DialogRow {
  int text_y, field_bottom;
};
constexpr std::array<DialogRow, 4> kRows{{{118, 134}, {148, 164}, {178, 194}, {208, 221}}};
constexpr int FieldTop(std::size_t row) { return kRows[row].text_y - 3; }

constexpr int kTextX = 90;  // the title and the labels
constexpr int kTitleY = 85;
constexpr std::array<int, 2> kRuleY{100, 230};  // under the title and above ESC and OK
constexpr int kRuleRight = 425;
constexpr int kFieldLeft = 270, kFieldRight = 340;  // the frames; the values are filled inside them
constexpr int kValueEnd = 330;                      // values end here, right-aligned
// The buttons that step a row's value stand level with its frame, left and right of it.
constexpr int kDownX = 220, kUpX = 350, kStepWidth = 40;
constexpr int kEscX = 100, kOkX = 310, kWideY = 240, kWideWidth = 80;
constexpr int kButtonHeight = 15;

enum ButtonIndex : std::size_t {
  kMaxDown,
  kMaxUp,
  kTargetDown,
  kTargetUp,
  kLagDown,
  kLagUp,
  kEsc,
  kOk,
  kButtons
};

constexpr Button StepButton(std::string_view label, int x, std::size_t row, std::uint8_t hotkey) {
  return {kButtonUp,
          0,
          static_cast<std::int16_t>(x),
          static_cast<std::int16_t>(FieldTop(row)),
          kStepWidth,
          kButtonHeight,
          label,
          hotkey};
}
constexpr Button WideButton(std::string_view label, int x, std::uint8_t hotkey) {
  return {kButtonUp, 0, static_cast<std::int16_t>(x), kWideY, kWideWidth, kButtonHeight, label, hotkey};
}

struct Dialog {
  RampValues values;
  std::array<Button, kButtons> buttons{StepButton("<(F1)", kDownX, 0, 4), StepButton("(F2)>", kUpX, 0, 3),
                                       StepButton("<(F3)", kDownX, 1, 4), StepButton("(F4)>", kUpX, 1, 3),
                                       StepButton("<(F5)", kDownX, 2, 4), StepButton("(F6)>", kUpX, 2, 3),
                                       WideButton("ESC", kEscX, 1),       WideButton("OK", kOkX, 1)};
};

void DrawValue(std::size_t row, const std::string& text) {
  const DialogRow& r = kRows[row];
  graphics::FillRect(plotkit::Screen(),
                     plotkit::PixelRect(kFieldLeft + 1, FieldTop(row) + 1, kFieldRight - 1, r.field_bottom),
                     plotkit::kLightGrey);
  plotkit::GText(true, plotkit::kBlack, kValueEnd - plotkit::kCharWidth * static_cast<int>(text.size()),
                 r.text_y, text);
}

void DrawValues(const RampValues& v) {
  DrawValue(0, std::to_string(v.max));
  DrawValue(1, std::to_string(v.target));
  DrawValue(2, RampLagText(v.lag));
  DrawValue(3, std::to_string(RampKv(v)));
}

void DrawLayout(const Dialog& dialog, std::span<const std::string_view, 5> texts) {
  for (const Button& b : dialog.buttons) GButton(b);
  const std::uint8_t white = plotkit::LookColour(plotkit::kWhite);
  for (const int y : kRuleY) plotkit::VirtualLine(kLeft, y, kRuleRight, y, white);
  plotkit::GText(false, plotkit::kYellow, kTextX, kTitleY, texts[0]);
  for (std::size_t row = 0; row < kRows.size(); ++row) {
    plotkit::GText(false, plotkit::kYellow, kTextX, kRows[row].text_y, texts[row + 1]);
    FieldFrame(kFieldLeft, FieldTop(row), kFieldRight, kRows[row].field_bottom + 1);
  }
}

void ShowButton(Dialog& dialog, std::size_t i, std::uint8_t state) {
  dialog.buttons[i].state = state;
  GButton(dialog.buttons[i]);
}

// The end of a burst of changes: every value again and every button up.
void Settle(Dialog& dialog) {
  DrawValues(dialog.values);
  for (std::size_t i = 0; i < kButtons; ++i)
    if (dialog.buttons[i].state != kButtonUp) ShowButton(dialog, i, kButtonUp);
}

// --- actions ----------------------------------------------------------------------------------

void Step(RampValues& v, std::size_t button, int step) {
  switch (button) {
    case kMaxDown:
      v.max -= step;
      break;
    case kMaxUp:
      v.max += step;
      break;
    case kTargetDown:
      v.target -= step;
      break;
    case kTargetUp:
      v.target += step;
      break;
    case kLagDown:
      v.lag -= step;
      break;
    case kLagUp:
      v.lag += step;
      break;
    default:
      break;
  }
  v = RampLimited(v);
}

void ChangeValue(Dialog& dialog, std::size_t button, int step) {
  Step(dialog.values, button, step);
  DrawValues(dialog.values);
}

// OK: the values go into the recorder's record before the write, whatever the write gives.
bool Accept(Dialog& dialog, RecorderRamp& ramp, const CommandLink& link) {
  ShowButton(dialog, kOk, kButtonDown);
  ramp.block.max_speed = static_cast<std::int16_t>(dialog.values.max);
  ramp.block.target_speed = static_cast<std::int16_t>(dialog.values.target);
  ramp.block.lag_distance = static_cast<std::int16_t>(dialog.values.lag);
  ramp.kv_factor = RampKv(dialog.values);
  const bool written = RampWrite(ramp, link) == 1;
  ShowButton(dialog, kOk, kButtonUp);
  return written;
}

std::optional<std::size_t> StepKey(std::uint16_t key) {
  if (key >= textkit::KEY_F1 && key <= textkit::KEY_F6)
    return static_cast<std::size_t>(key - textkit::KEY_F1);
  return std::nullopt;
}

bool IsOkKey(std::uint16_t key) { return key == textkit::KEY_ENTER || key == 'O' || key == 'o'; }

// What a handling gives: the dialog's end (accepted or not), or an event still to be handled.
struct Outcome {
  std::optional<bool> end;
  std::optional<Event> pending;
};

Outcome Ended(bool accepted) { return {accepted, std::nullopt}; }

// F1 to F6 as long as they come one read after the other, each by a larger step.
Outcome StepKeys(Dialog& dialog, std::size_t button) {
  Event next;
  for (int step = 1;; step = std::min(step + 1, kKeyStepLimit)) {
    ShowButton(dialog, button, kButtonDown);
    ChangeValue(dialog, button, step);
    textkit::EventRead(next);
    const auto again = next.code == textkit::EV_KEY ? StepKey(next.key) : std::nullopt;
    if (!again) break;
    button = *again;
  }
  Settle(dialog);
  if (next.code == textkit::EV_NONE) return {};
  return {std::nullopt, next};
}

Outcome HandleKey(Dialog& dialog, RecorderRamp& ramp, const CommandLink& link, std::uint16_t key) {
  if (IsOkKey(key)) return Ended(Accept(dialog, ramp, link));
  if (key == textkit::KEY_ESC) return Ended(false);
  if (const auto button = StepKey(key)) return StepKeys(dialog, *button);
  Settle(dialog);
  return {};
}

std::uint32_t TicksNow() {
  std::uint32_t ticks = 0;
  textkit::TimerRead(ticks);
  return ticks;
}

std::uint32_t TicksBetween(std::uint32_t from, std::uint32_t to) {
  return (to + platform::kTicksPerDay - from) % platform::kTicksPerDay;
}

// A press on a button: it acts at once and again while it is held with the pointer on it.
Outcome HandlePress(Dialog& dialog, RecorderRamp& ramp, const CommandLink& link, const Event& press) {
  const std::optional<std::size_t> hit = ButtonAt(dialog.buttons, press.x, press.y);
  if (!hit) return {};
  const std::size_t i = *hit;
  ShowButton(dialog, i, kButtonDown);
  int step = 1;
  std::optional<std::uint32_t> last_step;
  // The read that follows the press acts even when it is the release: a quick click acts once.
  for (Event event = press;
       event.code != textkit::EV_LEFT_UP && ButtonHit(dialog.buttons[i], event.x, event.y);) {
    textkit::EventRead(event);
    const std::uint32_t now = TicksNow();
    if (last_step && TicksBetween(*last_step, now) < kHoldRepeatTicks) {
      if (event.code == textkit::EV_NONE) textkit::EventIdle();
      continue;
    }
    last_step = now;
    if (i == kEsc) {
      ShowButton(dialog, i, kButtonUp);
      return Ended(false);
    }
    if (i == kOk) return Ended(Accept(dialog, ramp, link));
    ChangeValue(dialog, i, step);
    step = std::min(step + 1, kMouseStepLimit);
  }
  Settle(dialog);
  return {};
}

bool RunDialog(Dialog& dialog, RecorderRamp& ramp, const CommandLink& link) {
  std::optional<Event> pending;
  for (;;) {
    Event event;
    if (pending) {
      event = *std::exchange(pending, std::nullopt);
    } else {
      textkit::EventRead(event);
    }
    Outcome outcome;
    if (event.code == textkit::EV_LEFT_DOWN) {
      outcome = HandlePress(dialog, ramp, link, event);
    } else if (event.code == textkit::EV_KEY) {
      outcome = HandleKey(dialog, ramp, link, event.key);
    } else if (event.code == textkit::EV_NONE) {
      textkit::EventIdle();
    }
    if (outcome.end) return *outcome.end;
    pending = outcome.pending;
  }
}

}  // namespace

RampValues RampLimited(RampValues v) {
  v.max = std::clamp(v.max, 1, kMaxSpeedLimit);
  v.target = std::clamp(v.target, 1, v.max);
  v.lag = std::clamp(v.lag, 1, kLagLimit);
  return v;
}

std::int16_t RampKv(const RampValues& v) {
  protocol::RampBlock block;
  block.max_speed = static_cast<std::int16_t>(v.max);
  block.target_speed = static_cast<std::int16_t>(v.target);
  block.lag_distance = static_cast<std::int16_t>(v.lag);
  return protocol::kv_factor(block);
}

std::string RampLagText(int lag) { return std::to_string(lag / 4) + "." + std::to_string(lag % 4 * 25); }

int RampDialog(RecorderRamp& ramp, const CommandLink& link, std::span<const std::string_view, 5> texts) {
  Dialog dialog;
  dialog.values = RampLimited({ramp.block.max_speed, ramp.block.target_speed, ramp.block.lag_distance});
  textkit::MouseHide();
  SaveArea(kLeft, kTop, kWidth, kHeight, plotkit::kBlue);
  DrawLayout(dialog, texts);
  DrawValues(dialog.values);
  textkit::MouseShow();
  const bool accepted = RunDialog(dialog, ramp, link);
  textkit::MouseHide();
  RestoreArea(kLeft, kTop);
  return accepted ? 1 : 0;
}

}  // namespace recorder::commands
