// Window activation: first showing, showing again after hiding, and raising to the top.
#include "textkit/message.h"
#include "textkit/window_state.h"

namespace textkit {

namespace {

// The swap buffer lives from the first activation that needs it to the end of the session.
// Without it the kit cannot go on; only while the fatal report itself is being shown is the
// failure given back, so that the report falls back to the console instead of recursing.
int EnsureSwapBuffer() {
  WinState& s = Wins();
  if (!s.swap.empty()) return 1;
  if (WinAllocateCells(s.swap, platform::kScreenCells)) return 1;
  if (s.fatal_report_running) return WinRefuse(WIN_ERR_NO_MEMORY);
  LaufzeitFehler(0, "WinAktivieren()", "winaktiv", 133);
}

void MarkShown(Fenster& w) {
  w.flags |= WIN_SHOWN;
  w.flags &= static_cast<std::uint8_t>(~(WIN_HIDDEN | WIN_REDRAW_FRAME | WIN_REAPPLY_INTERIOR));
}

int ShowFirstTime(Fenster& w) {
  if (!WinAllocateCells(w.saved_area, CoveredWidth(w) * CoveredHeight(w))) return WinRefuse(WIN_ERR_NO_MEMORY);
  SaveActiveCursor();
  PushOnStack(w);
  VioGetRect(w.x, w.y, CoveredWidth(w), CoveredHeight(w), w.saved_area.data());
  DrawFrameAndTitle(w);
  if (w.flags & WIN_SHADOW) VioShadow(w.x, w.y, w.width, w.height);
  SetViewportTo(w);
  WinLoeschen();
  MarkShown(w);
  return 1;
}

int ShowAgain(Fenster& w) {
  SaveActiveCursor();
  PutBackWindow(w);
  ApplyPendingChanges(w);
  MarkShown(w);
  PushOnStack(w);
  RestoreCursor(w);
  return 1;
}

int Raise(Fenster& w, int b) {
  SaveActiveCursor();
  const std::vector<int> chain = OverlapChain(b);
  if (chain.size() > 1) {
    LiftFromUnder(chain);
    PutBackWindow(w);
  }
  ApplyPendingChanges(w);
  RemoveFromStack(b);
  PushOnStack(w);
  RestoreCursor(w);
  return 1;
}

}  // namespace

int WinAktivieren(Fenster* w) {
  if (!WinIsLive(w)) return WinRefuse(WIN_ERR_NOT_A_WINDOW);
  if (w == WinAktiv()) return 1;
  if (!EnsureSwapBuffer()) return 0;
  MousePointerHidden pointer_hidden;
  if (w->flags & WIN_SHOWN) return Raise(*w, StackIndex(w));
  if (Wins().count == kMaxShownWindows) return WinRefuse(WIN_ERR_STACK_FULL);
  return (w->flags & WIN_HIDDEN) ? ShowAgain(*w) : ShowFirstTime(*w);
}

}  // namespace textkit
