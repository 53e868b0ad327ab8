// Window records: creation, taking a window off the screen, and freeing it.
#include "textkit/window.h"

#include <algorithm>
#include <new>
#include <utility>

#include "textkit/window_state.h"

namespace textkit {

namespace {

// The smallest window has one interior cell inside its frame.
constexpr int kMinWindowSide = 3;

bool FitsOnScreen(int x, int y, int width, int height) {
  return x >= 0 && y >= 0 && width >= kMinWindowSide && height >= kMinWindowSide &&
         x + width <= platform::kScreenCols && y + height <= platform::kScreenRows;
}

void SetModeDefaults(Fenster& w) {
  if (VioGetMode() == platform::kMonochromeMode) {
    w.cursor_start = 11;
    w.cursor_end = 12;
    w.title_attr = w.frame_attr = w.interior_attr = 0x07;
  } else {
    w.cursor_start = 6;
    w.cursor_end = 7;
    w.title_attr = w.frame_attr = 0x71;
    w.interior_attr = 0x70;
  }
}

// Redirects the cell output into an off-screen copy of the screen for its life, so that the
// screen changes in one step when it ends. Without memory for the copy the work goes on directly
// on the screen.
class ComposedOffScreen {
 public:
  ComposedOffScreen() {
    if (!WinAllocateCells(buffer_, platform::kScreenCells)) return;
    active_ = VioSetVirtualScreen(buffer_.data()) == 1 && VioSaveScreen() == 1 && VioSelectTarget(VIO_VIRTUAL) == 1;
    if (!active_) VioSetVirtualScreen(nullptr);
  }
  ~ComposedOffScreen() {
    if (!active_) return;
    VioRestoreScreen();
    VioSelectTarget(VIO_SCREEN);
    VioSetVirtualScreen(nullptr);
  }
  ComposedOffScreen(const ComposedOffScreen&) = delete;
  ComposedOffScreen& operator=(const ComposedOffScreen&) = delete;

 private:
  std::vector<Cell> buffer_;
  bool active_ = false;
};

// Takes the window at stack index b off the screen; the windows above it that overlap it are
// lifted and put back, all others stay untouched. Its contents stay in its saved area.
void TakeOffScreen(int b) {
  MousePointerHidden pointer_hidden;
  ComposedOffScreen composed;
  SaveActiveCursor();
  LiftFromUnder(OverlapChain(b));
  RemoveFromStack(b);
  Fenster& top = *WinAktiv();
  ApplyPendingChanges(top);
  RestoreCursor(top);
}

}  // namespace

Fenster* WinNeu(int x, int y, int width, int height) {
  if (!FitsOnScreen(x, y, width, height)) {
    WinRefuse(WIN_ERR_OFF_SCREEN);
    return nullptr;
  }
  std::unique_ptr<Fenster> w;
  if (WinAllocationAllowed()) w.reset(new (std::nothrow) Fenster);
  if (w == nullptr) {
    WinRefuse(WIN_ERR_NO_MEMORY);
    return nullptr;
  }
  w->magic = kWinMagic;
  w->x = static_cast<std::uint16_t>(x);
  w->y = static_cast<std::uint16_t>(y);
  w->width = static_cast<std::uint16_t>(width);
  w->height = static_cast<std::uint16_t>(height);
  SetModeDefaults(*w);
  Fenster* record = w.get();
  Wins().records.push_back(std::move(w));
  return record;
}

int WinVerbergen(Fenster* w) {
  if (!WinIsLive(w)) return WinRefuse(WIN_ERR_NOT_A_WINDOW);
  const int b = StackIndex(w);
  if (b < 0) return WinRefuse(WIN_ERR_NOT_ON_STACK);
  TakeOffScreen(b);
  w->flags = static_cast<std::uint8_t>((w->flags & ~WIN_SHOWN) | WIN_HIDDEN);
  w->overlap_mask = 0;
  return 1;
}

int WinEntfernen(Fenster* w) {
  if (!WinIsLive(w)) return WinRefuse(WIN_ERR_NOT_A_WINDOW);
  const int b = StackIndex(w);
  if (b >= 0) TakeOffScreen(b);
  w->magic = 0;
  auto& records = Wins().records;
  records.erase(std::find_if(records.begin(), records.end(), [w](const auto& r) { return r.get() == w; }));
  return 1;
}

ScopedWindow::ScopedWindow(ScopedWindow&& other) noexcept
    : window_(std::exchange(other.window_, nullptr)), exceptions_at_open_(other.exceptions_at_open_) {}

ScopedWindow& ScopedWindow::operator=(ScopedWindow&& other) {
  if (this == &other) return *this;
  Remove();
  window_ = std::exchange(other.window_, nullptr);
  exceptions_at_open_ = other.exceptions_at_open_;
  return *this;
}

void ScopedWindow::Remove() {
  Fenster* window = std::exchange(window_, nullptr);
  if (window != nullptr && std::uncaught_exceptions() == exceptions_at_open_) WinEntfernen(window);
}

}  // namespace textkit
