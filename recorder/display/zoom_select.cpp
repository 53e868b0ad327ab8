#include "recorder/display/zoom_select.h"

#include <algorithm>
#include <vector>

#include "graphics/image.h"
#include "plotkit/graphics_layer.h"
#include "textkit/input.h"

namespace recorder {

namespace {

// The pointer goes back here after every step, so that only the direction of a movement counts.
constexpr int kReferenceX = 500, kReferenceY = 300;

enum class Direction { None, Left, Right, Done };

// A cursor line is a solid white column over the plot area's height put by exclusive-or: it shows
// on the black plot and putting it again takes it away. In the two-colour look the column is light
// grey, so that the picture keeps its two colours.
class CursorLines {
 public:
  CursorLines(plotkit::PlotKind kind, const controller::CurveRecord& record) : kind_(kind), record_(record) {}

  void Toggle(int sample) const {
    const plotkit::LargePlotColumn column = LargePlotColumnAt(kind_, record_, sample);
    graphics::Image line{1, column.y1 - column.y0 + 1, {}};
    line.pixels.assign(static_cast<std::size_t>(line.height), plotkit::LookColour(plotkit::kWhite));
    graphics::PutImage(plotkit::Screen(), column.x, column.y0, line, graphics::PutMode::kXor);
  }

 private:
  plotkit::PlotKind kind_;
  const controller::CurveRecord& record_;
};

void PointerToReference() {
  textkit::MouseSetPosition(plotkit::ScaleX(kReferenceX), plotkit::ScaleY(kReferenceY));
}

// The next arrow key, movement of the mouse, or Enter or a left press. The move that putting the
// pointer back makes ends at the reference point and so gives no direction.
Direction NextDirection() {
  for (;;) {
    textkit::Event event;
    textkit::EventWait(event);
    if (event.code == textkit::EV_LEFT_DOWN) return Direction::Done;
    if (event.code == textkit::EV_KEY) {
      if (event.key == textkit::KEY_ENTER) return Direction::Done;
      if (event.key == textkit::KEY_LEFT) return Direction::Left;
      if (event.key == textkit::KEY_RIGHT) return Direction::Right;
      continue;
    }
    if (event.code != textkit::EV_MOVE) continue;
    if (event.x > plotkit::ScaleX(kReferenceX)) return Direction::Right;
    if (event.x < plotkit::ScaleX(kReferenceX)) return Direction::Left;
  }
}

}  // namespace

void ZoomSelect(plotkit::PlotKind kind, controller::CurveRecord& record, const plotkit::PlotStyle& style) {
  const int begin = record.view_begin[kind];
  const int end = record.view_end[kind];
  const int width = end - begin;
  if (width < kZoomNarrowest) return;
  const int move_step = width / 10;
  const int size_step = static_cast<int>(move_step * 0.5);
  int p = 0;
  int d = static_cast<int>(move_step * 1.5);
  const CursorLines lines(kind, record);
  lines.Toggle(begin + p);
  lines.Toggle(begin + p + d);
  PointerToReference();
  // The frame moves as a whole.
  for (Direction dir; (dir = NextDirection()) != Direction::Done; PointerToReference()) {
    lines.Toggle(begin + p);
    lines.Toggle(begin + p + d);
    p = dir == Direction::Right ? std::min(p + move_step, end - d - begin) : std::max(p - move_step, 0);
    lines.Toggle(begin + p);
    lines.Toggle(begin + p + d);
  }
  PointerToReference();
  // Then its right line: the frame is never narrower than one sample.
  for (Direction dir; (dir = NextDirection()) != Direction::Done; PointerToReference()) {
    lines.Toggle(begin + p + d);
    d = dir == Direction::Right ? std::min(d + size_step, end - p - begin) : std::max(d - size_step, 1);
    lines.Toggle(begin + p + d);
  }
  record.view_begin[kind] = static_cast<std::int16_t>(begin + p);
  record.view_end[kind] = static_cast<std::int16_t>(begin + p + d);
  PlotLarge(kind, record, style);
}

}  // namespace recorder
