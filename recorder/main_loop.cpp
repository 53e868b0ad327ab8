#include "recorder/main_loop.h"

#include <new>
#include <string>
#include <utility>

#include "base/cp437.h"
#include "plotkit/graphics_layer.h"
#include "recorder/main_loop_actions.h"
#include "recorder/main_loop_screen.h"
#include "textkit/input.h"

namespace recorder {

namespace {

// The room a second curve needs beside the first, asked for before K2 is made.
constexpr std::size_t kSecondCurveProbe = 30000;

// A cleared record of curve index 0 or 1, or none when memory is missing.
std::unique_ptr<controller::CurveRecord> AllocateCurve(const LoopState& s, int index) {
  if (!s.setup.memory_available(sizeof(controller::CurveRecord))) return nullptr;
  try {
    return controller::MakeCurveRecord(index);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// The program ends with status 0: the message goes to the terminal once the graphics are gone,
// where it can be read.
int EndForLackOfMemory() {
  plotkit::Graphics().display.RestoreTextMode();
  plotkit::Graphics().out(base::Cp437ToUtf8((*RecorderText().main)[MAIN_OUT_OF_MEMORY]) + "\n");
  return 1;
}

// Without room for a second curve the program goes on with K1 alone: the keys that need K2 are off.
void OneCurveOnly(LoopState& s) {
  const MainTexts& text = *RecorderText().main;
  MessageBox({.x = 250,
              .y = 130,
              .colour = plotkit::kRed,
              .lines = {text[MAIN_NO_MEMORY_1], text[MAIN_NO_MEMORY_2], text[MAIN_NO_MEMORY_3]},
              .labels = {text[MAIN_NO_MEMORY_BUTTON]},
              .default_index = 0});
  for (const int key : {SOFT_KEY_RECEIVE_K2, SOFT_KEY_SHOW_K2, SOFT_KEY_COMPARE}) s.Key(key).inactive = 1;
}

// K1, and K2 when there is room for it; false when even K1 cannot be had.
bool AllocateCurves(LoopState& s) {
  s.curves[K1].record = AllocateCurve(s, K1);
  if (!s.curves[K1].record) return false;
  if (!s.setup.memory_available(kSecondCurveProbe)) {
    OneCurveOnly(s);
    return true;
  }
  s.curves[K2].record = AllocateCurve(s, K2);
  return s.curves[K2].record != nullptr;
}

// The curves of --open take the places of K1 and K2 (K2's only when there is room for it).
void TakeOpenedCurves(LoopState& s) {
  for (const CurveSlot slot : {K1, K2}) {
    LoopCurve& curve = s.Curve(slot);
    if (s.setup.opened[slot] == nullptr || !curve.record) continue;
    const std::int16_t index = curve.record->curve_index, colour = curve.record->curve_colour;
    *curve.record = *s.setup.opened[slot];
    curve.record->curve_index = index;
    curve.record->curve_colour = colour;
    curve.present = true;
  }
}

// On the start screen: their parameter columns, and the panels of the first.
void ShowOpenedCurves(LoopState& s) {
  for (LoopCurve& curve : s.curves)
    if (curve.present) ParameterColumn(*curve.record, s.profile);
  for (LoopCurve& curve : s.curves) {
    if (!curve.present) continue;
    curve.shown = true;
    CurveIndicator(s.curves[K1].shown, s.curves[K2].shown);
    PlotShownCurve(s);
    return;
  }
}

bool Selectable(const LoopState& s, int key) {
  return key >= 0 && key <= kLastMainKey && s.keys[static_cast<std::size_t>(key)].inactive == 0;
}

}  // namespace

LoopState::LoopState(const MainLoopSetup& loop_setup)
    : setup(loop_setup),
      profile(loop_setup.profile),
      plot_style(plotkit::PlotStyleFor(loop_setup.profile.has_ramp_keys, *RecorderText().axis_titles)),
      keys(StartSoftKeys(*RecorderText().soft_keys, loop_setup.language, loop_setup.profile.has_ramp_keys)),
      compare(keys[SOFT_KEY_RETURN], [this] { RestoreMainScreen(*this); }),
      zoom({keys[SOFT_KEY_ZOOM], keys[SOFT_KEY_WHOLE_CURVE], keys[SOFT_KEY_RETURN]},
           [this] { RestoreMainScreen(*this); }) {}

const LoopCurve* LoopState::Shown() const {
  for (const LoopCurve& curve : curves)
    if (curve.shown) return &curve;
  return nullptr;
}

LoopCurve* LoopState::Shown() { return const_cast<LoopCurve*>(std::as_const(*this).Shown()); }

int MainLoop(const MainLoopSetup& setup) {
  if (plotkit::GraphicsInit() == plotkit::kClassNone) return 0;
  textkit::MouseReset();
  textkit::MouseSaveState();
  LoopState state(setup);
  if (!AllocateCurves(state)) return EndForLackOfMemory();
  TakeOpenedCurves(state);
  if (!DrawMainScreen(state)) return EndForLackOfMemory();
  ShowOpenedCurves(state);
  textkit::MouseTextCoordinates(0);
  SetHandCursor();
  textkit::MouseShow();
  GreetController(state);

  for (;;) {
    const int key = ButtonFromEvent(state.keys);
    if (key == kFiguresKey) OnFiguresKey(state);
    if (Selectable(state, key) && DispatchSoftKey(state, key)) return 1;
  }
}

}  // namespace recorder
