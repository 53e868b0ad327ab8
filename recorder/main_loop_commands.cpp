// Where the device commands, the automatic run and the zoom join the main loop. Their keys are
// drawn, pressed and released by the loop as for every action; here is what each one does between
// press and release.
#include "recorder/acquisition/automatic_run.h"
#include "recorder/acquisition/link.h"
#include "recorder/acquisition/receive_texts.h"
#include "recorder/commands/jog_reset.h"
#include "recorder/commands/pause_dialog.h"
#include "recorder/commands/ramp_dialog.h"
#include "recorder/commands/ramp_exchange.h"
#include "recorder/main_loop_actions.h"
#include "recorder/main_loop_screen.h"

namespace recorder::commands {

namespace {

CommandLink Link(LoopState& s) {
  return {s.profile.address_char, acquisition::ReceiveTextsFor(s.setup.language), s.receive_window};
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
  void ShowReceivedCurve(const CurveRecord&) override { ShowReceived(s_, K1); }
  void ShowFailureBox(const acquisition::FailureBox& box) override { s_.receive_window.ShowFailureBox(box); }

 private:
  LoopState& s_;
};

}  // namespace

void ZoomView(LoopState& s, PlotKind kind) {
  if (LoopCurve* shown = s.Shown()) s.zoom.Show(kind, *shown->record, s.plot_style);
}

void RampParameters(LoopState& s) {
  const CommandLink link = Link(s);
  if (RampRead(s.ramp, link) != 1) return;
  if (RampDialog(s.ramp, link, *RecorderText().ramp_dialog) == 1)
    acquisition::LinkStart(link.address_char, link.texts, link.reporter);
}

void ControllerReset(LoopState&) { ControllerReset(); }

void JogLeft(LoopState& s) { JogLeft(Link(s)); }

void JogRight(LoopState& s) { JogRight(Link(s)); }

void AutomaticRun(LoopState& s) {
  LoopAutomaticView view(s);
  const acquisition::ReceiveSetup receive{s.profile.Acquisition(),
                                          acquisition::ReceiveTextsFor(s.setup.language), s.receive_window,
                                          s.setup.record_dir};
  const acquisition::MoveReview review{s.setup.figures, s.setup.move_log,
                                       acquisition::FigureTextsFor(s.setup.language)};
  acquisition::AutomaticRun(*s.Curve(K1).record, s.automatic,
                            {receive, *RecorderText().automatic, view, &review});
}

int RampReadAtStart(LoopState& s) { return RampRead(s.ramp, Link(s)); }

}  // namespace recorder::commands
