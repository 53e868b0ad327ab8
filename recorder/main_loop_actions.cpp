#include "recorder/main_loop_actions.h"

#include "recorder/acquisition/curve_receive.h"
#include "recorder/acquisition/link.h"
#include "recorder/acquisition/receive_texts.h"
#include "recorder/display/graphics_layer.h"
#include "recorder/main_loop_screen.h"
#include "textkit/input.h"

namespace recorder {

namespace {

const acquisition::ReceiveTexts& ReceiveTexts(const LoopState& s) {
  return acquisition::ReceiveTextsFor(s.setup.language);
}

// Only one curve at a time fills the plot panels.
void ShowOnly(LoopState& s, CurveSlot slot) {
  s.curves[K1].shown = slot == K1;
  s.curves[K2].shown = slot == K2;
  CurveIndicator(s.curves[K1].shown, s.curves[K2].shown);
  PlotShownCurve(s);
}

// Keys 3 and 4. A failed receive leaves flags and panels as they were.
void Receive(LoopState& s, CurveSlot slot) {
  Button& key = s.Key(slot == K1 ? SOFT_KEY_RECEIVE_K1 : SOFT_KEY_RECEIVE_K2);
  PressKey(key);
  LoopCurve& curve = s.Curve(slot);
  const acquisition::ReceiveSetup receive{s.profile.Acquisition(), ReceiveTexts(s), s.receive_window,
                                          s.setup.record_dir};
  if (acquisition::CurveReceive(*curve.record, receive) == 1) ShowReceived(s, slot);
  ReleaseKey(key);
}

// Keys 5 and 6: only a curve that was received.
void Show(LoopState& s, CurveSlot slot) {
  if (!s.Curve(slot).present) return;
  Button& key = s.Key(slot == K1 ? SOFT_KEY_SHOW_K1 : SOFT_KEY_SHOW_K2);
  PressKey(key);
  ShowOnly(s, slot);
  ReleaseKey(key);
}

// Key 7: only with both curves.
void Compare(LoopState& s) {
  if (!s.curves[K1].present || !s.curves[K2].present) return;
  s.compare.Show(*s.curves[K1].record, *s.curves[K2].record, s.plot_style);
  textkit::KeyFlush();
}

// Keys 0 .. 2 and 8 .. 10: the zoom of a plot that holds a curve with samples.
void Zoom(LoopState& s, PlotKind kind) {
  if (const LoopCurve* shown = s.Shown(); shown != nullptr && shown->record->sample_count > 0)
    commands::ZoomView(s, kind);
  textkit::KeyFlush();
}

// A key whose work lies elsewhere, shown pressed while it runs.
template <typename Work>
void Pressed(LoopState& s, int index, Work work) {
  PressKey(s.Key(index));
  work(s);
  ReleaseKey(s.Key(index));
}

// Key 16. "JA" tells the controller goodbye, gives the mouse its text coordinates back and
// restores the text mode; "NEIN" goes on with the type-ahead kept.
bool ConfirmEnd(LoopState& s) {
  Button& key = s.Key(SOFT_KEY_END);
  PressKey(key);
  const MainTexts& text = *RecorderText().main;
  const int choice = MessageBox({.x = 350,
                                 .y = 190,
                                 .colour = kBlue,
                                 .lines = {text[MAIN_END_TITLE], text[MAIN_END_QUESTION]},
                                 .labels = {text[MAIN_END_YES], text[MAIN_END_NO]},
                                 .default_index = 1});
  if (choice != 0) {
    ReleaseKey(key, TypeAhead::Keep);
    return false;
  }
  acquisition::LinkEnd(s.profile.address_char, ReceiveTexts(s), s.receive_window);
  textkit::MouseTextCoordinates(1);
  textkit::MouseHide();
  Graphics().display.RestoreTextMode();
  return true;
}

}  // namespace

void ShowReceived(LoopState& s, CurveSlot slot) {
  LoopCurve& curve = s.Curve(slot);
  ParameterColumn(*curve.record, s.profile);
  curve.present = true;
  ShowOnly(s, slot);
}

void GreetController(LoopState& s) {
  if (s.profile.has_ramp_keys && commands::RampReadAtStart(s) != 1) return;
  acquisition::LinkStart(s.profile.address_char, ReceiveTexts(s), s.receive_window);
}

bool DispatchSoftKey(LoopState& s, int key) {
  switch (key) {
    case SOFT_KEY_POSITION_PLOT:
    case SOFT_KEY_ZOOM_POSITION:
      Zoom(s, PLOT_KIND_POSITION);
      break;
    case SOFT_KEY_SPEED_PLOT:
    case SOFT_KEY_ZOOM_SPEED:
      Zoom(s, PLOT_KIND_SPEED);
      break;
    case SOFT_KEY_LAG_PLOT:
    case SOFT_KEY_ZOOM_LAG:
      Zoom(s, PLOT_KIND_LAG);
      break;
    case SOFT_KEY_RECEIVE_K1:
      Receive(s, K1);
      break;
    case SOFT_KEY_RECEIVE_K2:
      Receive(s, K2);
      break;
    case SOFT_KEY_SHOW_K1:
      Show(s, K1);
      break;
    case SOFT_KEY_SHOW_K2:
      Show(s, K2);
      break;
    case SOFT_KEY_COMPARE:
      Compare(s);
      break;
    case SOFT_KEY_RAMP:
      Pressed(s, key, commands::RampParameters);
      break;
    case SOFT_KEY_RESET:
      Pressed(s, key, commands::ControllerReset);
      break;
    case SOFT_KEY_JOG_LEFT:
      Pressed(s, key, commands::JogLeft);
      break;
    case SOFT_KEY_JOG_RIGHT:
      Pressed(s, key, commands::JogRight);
      break;
    case SOFT_KEY_AUTOMATIC:
      Pressed(s, key, commands::AutomaticRun);
      break;
    case SOFT_KEY_END:
      return ConfirmEnd(s);
    default:
      break;
  }
  return false;
}

}  // namespace recorder
