// A window's colours, shadow and title.
#include <new>

#include "textkit/window_state.h"

namespace textkit {

namespace {

// Place 5 is the highest, which fits the three high bits of the frame byte.
constexpr int kTitlePlaces = 6;

bool IsAttribute(int attr) { return attr >= 0 && attr < 256; }

// 0 means "leave as it is", so attribute 0 itself cannot be set.
void SetIfGiven(std::uint16_t& field, int attr) {
  if (attr != 0) field = static_cast<std::uint16_t>(attr);
}

// Only the top window is sure to be uncovered; drawing a lower one would paint over those above
// it. The flag leaves the work to ApplyPendingChanges, while a first showing draws everything
// anyway and just clears it.
void RedrawFrameOf(Fenster& w) {
  if (&w == WinAktiv()) {
    MousePointerHidden pointer_hidden;
    DrawFrameAndTitle(w);
  } else {
    w.flags |= WIN_REDRAW_FRAME;
  }
}

void ReapplyInteriorOf(Fenster& w) {
  if (&w == WinAktiv()) {
    MousePointerHidden pointer_hidden;
    SetViewportTo(w);
    ReapplyInteriorAttr(w);
  } else {
    w.flags |= WIN_REAPPLY_INTERIOR;
  }
}

}  // namespace

int WinFarben(Fenster* w, int title_attr, int frame_attr, int interior_attr) {
  if (!WinIsLive(w)) return WinRefuse(WIN_ERR_NOT_A_WINDOW);
  // All three are checked before one is stored, so a refused call changes no colour.
  if (!IsAttribute(title_attr) || !IsAttribute(frame_attr) || !IsAttribute(interior_attr))
    return WinRefuse(WIN_ERR_ARGUMENT);
  SetIfGiven(w->title_attr, title_attr);
  SetIfGiven(w->frame_attr, frame_attr);
  SetIfGiven(w->interior_attr, interior_attr);
  if (title_attr != 0 || frame_attr != 0) RedrawFrameOf(*w);
  if (interior_attr != 0) ReapplyInteriorOf(*w);
  return 1;
}

int WinSchatten(Fenster* w) {
  if (!WinIsLive(w)) return WinRefuse(WIN_ERR_NOT_A_WINDOW);
  // The first showing sizes the saved area with or without the shadow strip, so the shadow must be
  // settled before then.
  if (w->flags & (WIN_SHOWN | WIN_HIDDEN)) return WinRefuse(WIN_ERR_ARGUMENT);
  if (w->x + w->width + 1 >= platform::kScreenCols || w->y + w->height >= platform::kScreenRows)
    return WinRefuse(WIN_ERR_DOES_NOT_FIT);
  w->flags |= WIN_SHADOW;
  return 1;
}

int WinTitel(Fenster* w, std::string_view text, int place) {
  if (!WinIsLive(w)) return WinRefuse(WIN_ERR_NOT_A_WINDOW);
  if (place < 0 || place >= kTitlePlaces) return WinRefuse(WIN_ERR_ARGUMENT);
  text = text.substr(0, text.find('\0'));
  // Two columns stay free at each side, matching the offsets in DrawTitle.
  if (static_cast<int>(text.size()) > w->width - 4) return WinRefuse(WIN_ERR_TITLE_TOO_LONG);
  // The copy is made before the record is touched, so a refusal keeps the old title and place.
  std::unique_ptr<std::string> copy;
  if (WinAllocationAllowed()) copy.reset(new (std::nothrow) std::string(text));
  if (copy == nullptr) return WinRefuse(WIN_ERR_NO_MEMORY);
  w->title = std::move(copy);
  // The style bits are kept: place 4 with style 2 gives 128 | 2 = 130.
  w->frame_byte = static_cast<std::uint8_t>(place << 5 | FrameStyle(*w));
  RedrawFrameOf(*w);
  return 1;
}

}  // namespace textkit
