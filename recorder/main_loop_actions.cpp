// What each soft key of the main loop does: the loop's own keys (receive, show, compare, zoom), and
// the keys whose work lies with the device commands and the automatic run, shown pressed while it
// runs.
#include "recorder/main_loop_actions.h"

#include "plotkit/graphics_layer.h"
#include "recorder/acquisition/automatic_run.h"
#include "recorder/acquisition/curve_receive.h"
#include "recorder/acquisition/figure_texts.h"
#include "recorder/acquisition/link.h"
#include "recorder/acquisition/receive_texts.h"
#include "recorder/commands/jog_reset.h"
#include "recorder/commands/pause_dialog.h"
#include "recorder/commands/ramp_dialog.h"
#include "recorder/commands/ramp_exchange.h"
#include "recorder/display/figures_window.h"
#include "recorder/main_loop_screen.h"
#include "textkit/input.h"

namespace recorder {

namespace {

const acquisition::ReceiveTexts& ReceiveTexts(const LoopState& s) {
  return acquisition::ReceiveTextsFor(s.setup.language);
}

commands::CommandLink CommandLinkFor(LoopState& s) {
  return {s.profile.address_char, ReceiveTexts(s), s.receive_window};
}

// The automatic run on the main screen: its boxes and the receive's window as for a receive by
// key, soft key 3 shown down while a curve comes in, the curve in K1's plots.
class LoopAutomaticView final : public acquisition::AutomaticRunView {
 public:
  explicit LoopAutomaticView(LoopState& s) : s_(s) {}

  int PauseDialog(int pause_seconds, const acquisition::AutomaticTexts& texts) override {
    return commands::PauseDialog(pause_seconds, texts);
  }
  // Drawn only: the keys typed meanwhile stay for the run's own check.
  void ShowReceiveKey(bool down) override {
    Button& key = s_.Key(SOFT_KEY_RECEIVE_K1);
    key.state = down ? kButtonDown : kButtonUp;
    GButton(key);
  }
  void ShowReceivedCurve(const controller::CurveRecord&) override { ShowReceived(s_, K1); }
  void ShowFailureBox(const acquisition::FailureBox& box) override { s_.receive_window.ShowFailureBox(box); }

 private:
  LoopState& s_;
};

// Only one curve at a time fills the plot panels.
void ShowOnly(LoopState& s, CurveSlot slot) {
  s.curves[K1].shown = slot == K1;
  s.curves[K2].shown = slot == K2;
  CurveIndicator(s.curves[K1].shown, s.curves[K2].shown);
  PlotShownCurve(s);
}

// Keys 3 and 4. A failed receive leaves flags and panels as they were.
void OnReceiveKey(LoopState& s, CurveSlot slot) {
  Button& key = s.Key(slot == K1 ? SOFT_KEY_RECEIVE_K1 : SOFT_KEY_RECEIVE_K2);
  PressKey(key);
  LoopCurve& curve = s.Curve(slot);
  const acquisition::ReceiveSetup receive{s.profile.Acquisition(), ReceiveTexts(s), s.receive_window,
                                          s.setup.record_dir};
  if (acquisition::CurveReceive(*curve.record, receive) == 1) ShowReceived(s, slot);
  ReleaseKey(key);
}

// Keys 5 and 6: only a curve that was received.
void OnShowKey(LoopState& s, CurveSlot slot) {
  if (!s.Curve(slot).present) return;
  Button& key = s.Key(slot == K1 ? SOFT_KEY_SHOW_K1 : SOFT_KEY_SHOW_K2);
  PressKey(key);
  ShowOnly(s, slot);
  ReleaseKey(key);
}

// Key 7: only with both curves.
void OnCompareKey(LoopState& s) {
  if (!s.curves[K1].present || !s.curves[K2].present) return;
  s.compare.Show(*s.curves[K1].record, *s.curves[K2].record, s.plot_style);
  textkit::KeyFlush();
}

// Keys 0 .. 2 and 8 .. 10: the plot of the shown curve enlarged, when the curve has samples.
void OnZoomKey(LoopState& s, plotkit::PlotKind kind) {
  if (const LoopCurve* shown = s.Shown(); shown != nullptr && shown->record->sample_count > 0)
    s.zoom.Show(kind, *shown->record, s.plot_style);
  textkit::KeyFlush();
}

// A key whose work lies elsewhere, shown pressed while it runs.
template <typename Work>
void Pressed(LoopState& s, int index, Work work) {
  PressKey(s.Key(index));
  work(s);
  ReleaseKey(s.Key(index));
}

// Key 11: the ramp parameters read, changed in the dialog and, once written, the link started again.
void OnRampKey(LoopState& s) {
  const commands::CommandLink link = CommandLinkFor(s);
  if (commands::RampRead(s.ramp, link) != 1) return;
  if (commands::RampDialog(s.ramp, link, *RecorderText().ramp_dialog) == 1)
    acquisition::LinkStart(link.address_char, link.texts, link.reporter);
}

// Key 12: the reset is sent, no answer awaited.
void OnResetKey(LoopState&) { commands::ControllerReset(); }

// Keys 13 and 14: a jog step to either side.
void OnJogLeftKey(LoopState& s) { commands::JogLeft(CommandLinkFor(s)); }

void OnJogRightKey(LoopState& s) { commands::JogRight(CommandLinkFor(s)); }

// Key 15: the automatic run, every curve it records in K1's plots.
void OnAutomaticKey(LoopState& s) {
  LoopAutomaticView view(s);
  const acquisition::ReceiveSetup receive{s.profile.Acquisition(), ReceiveTexts(s), s.receive_window,
                                          s.setup.record_dir};
  const acquisition::MoveReview review{s.setup.figures, s.setup.move_log,
                                       acquisition::FigureTextsFor(s.setup.language)};
  acquisition::AutomaticRun(*s.Curve(K1).record, s.automatic,
                            {receive, *RecorderText().automatic, view, &review});
}

// Key 16. "JA" tells the controller goodbye, gives the mouse its text coordinates back and
// restores the text mode; "NEIN" goes on with the type-ahead kept.
bool OnEndKey(LoopState& s) {
  Button& key = s.Key(SOFT_KEY_END);
  PressKey(key);
  const MainTexts& text = *RecorderText().main;
  const int choice = MessageBox({.x = 350,
                                 .y = 190,
                                 .colour = plotkit::kBlue,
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
  plotkit::Graphics().display.RestoreTextMode();
  return true;
}

}  // namespace

void ShowReceived(LoopState& s, CurveSlot slot) {
  LoopCurve& curve = s.Curve(slot);
  ParameterColumn(*curve.record, s.profile);
  curve.present = true;
  ShowOnly(s, slot);
}

void OnFiguresKey(LoopState& s) {
  const auto present = [&](CurveSlot slot) {
    return s.Curve(slot).present ? s.Curve(slot).record.get() : nullptr;
  };
  if (present(K1) == nullptr && present(K2) == nullptr) return;
  FiguresWindow(present(K1), present(K2), s.setup.figures.window,
                acquisition::FigureTextsFor(s.setup.language));
  textkit::KeyFlush();
}

void GreetController(LoopState& s) {
  if (s.profile.has_ramp_keys && commands::RampRead(s.ramp, CommandLinkFor(s)) != 1) return;
  acquisition::LinkStart(s.profile.address_char, ReceiveTexts(s), s.receive_window);
}

bool DispatchSoftKey(LoopState& s, int key) {
  switch (key) {
    case SOFT_KEY_POSITION_PLOT:
    case SOFT_KEY_ZOOM_POSITION:
      OnZoomKey(s, plotkit::PLOT_KIND_POSITION);
      break;
    case SOFT_KEY_SPEED_PLOT:
    case SOFT_KEY_ZOOM_SPEED:
      OnZoomKey(s, plotkit::PLOT_KIND_SPEED);
      break;
    case SOFT_KEY_LAG_PLOT:
    case SOFT_KEY_ZOOM_LAG:
      OnZoomKey(s, plotkit::PLOT_KIND_LAG);
      break;
    case SOFT_KEY_RECEIVE_K1:
      OnReceiveKey(s, K1);
      break;
    case SOFT_KEY_RECEIVE_K2:
      OnReceiveKey(s, K2);
      break;
    case SOFT_KEY_SHOW_K1:
      OnShowKey(s, K1);
      break;
    case SOFT_KEY_SHOW_K2:
      OnShowKey(s, K2);
      break;
    case SOFT_KEY_COMPARE:
      OnCompareKey(s);
      break;
    case SOFT_KEY_RAMP:
      Pressed(s, key, OnRampKey);
      break;
    case SOFT_KEY_RESET:
      Pressed(s, key, OnResetKey);
      break;
    case SOFT_KEY_JOG_LEFT:
      Pressed(s, key, OnJogLeftKey);
      break;
    case SOFT_KEY_JOG_RIGHT:
      Pressed(s, key, OnJogRightKey);
      break;
    case SOFT_KEY_AUTOMATIC:
      Pressed(s, key, OnAutomaticKey);
      break;
    case SOFT_KEY_END:
      return OnEndKey(s);
    default:
      break;
  }
  return false;
}

}  // namespace recorder
