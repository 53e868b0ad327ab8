// Long random sequences of window operations, checked after every step against a plain model: the
// background, then each shown window's own image in stack order, each followed by its shadow.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/textkit/kit_fixture.h"
#include "textkit/window.h"

namespace textkit {
namespace {

using testing::KitFixture;

constexpr int kCols = 80;
constexpr int kRows = 25;
// Activating a window that is not yet shown is expected to fail once this many are on the stack.
// kMaxLive is larger, so a sequence can reach that refusal.
constexpr int kMaxShown = 15;
constexpr int kMaxLive = 20;
constexpr std::uint8_t kShadowAttr = 0x08;
// Single-line frame: corners, top and bottom line, sides.
constexpr std::uint8_t kTopLeft = 0xDA, kTopRight = 0xBF, kBottomLeft = 0xC0, kBottomRight = 0xD9,
                       kHorizontal = 0xC4, kVertical = 0xB3;

using Screen = std::array<Cell, kCols * kRows>;

// The attribute sits in the high byte and the character in the low one: 'A' with attribute 0x71
// gives 0x7141.
Cell MakeCell(std::uint8_t ch, std::uint8_t attr) { return static_cast<Cell>(attr << 8 | ch); }
Cell WithAttr(Cell cell, std::uint8_t attr) { return static_cast<Cell>(attr << 8 | (cell & 0xFF)); }

// A kCreated window has no image yet and is drawn from scratch on its first activation; a kHidden
// one keeps its image and comes back with it.
enum class State { kCreated, kShown, kHidden };

// One window as the user should see it, kept apart from the kit's own record.
struct ModelWindow {
  // Also the window's identity in the model: Find, the stack and Remove compare this pointer.
  Fenster* record = nullptr;
  int x = 0, y = 0, width = 0, height = 0;
  bool shadow = false;
  std::optional<std::string> title;
  // 0 to 2 put the title on the top line, 3 to 5 on the bottom line; within each three the order
  // is left, centred, right.
  int place = 1;
  std::uint8_t title_attr = 0x71, frame_attr = 0x71, interior_attr = 0x70;
  State state = State::kCreated;
  std::vector<Cell> image;  // width x height once shown
  bool pending = false;     // colours or title changed while another window was active
  int cursor_col = 0, cursor_row = 0;

  int InteriorWidth() const { return width - 2; }
  int InteriorHeight() const { return height - 2; }
  // Row by row. The image is empty until ShowFirstTime sizes it, so nothing may index it before
  // then.
  Cell& At(int col, int row) { return image[static_cast<std::size_t>(row * width + col)]; }
  Cell& Inside(int col, int row) { return At(col + 1, row + 1); }

  // Rewrites every frame cell, which wipes an older title and its colours; the title therefore has
  // to come last.
  void DrawFrame() {
    for (int col = 1; col < width - 1; ++col) {
      At(col, 0) = MakeCell(kHorizontal, frame_attr);
      At(col, height - 1) = MakeCell(kHorizontal, frame_attr);
    }
    for (int row = 1; row < height - 1; ++row) {
      At(0, row) = MakeCell(kVertical, frame_attr);
      At(width - 1, row) = MakeCell(kVertical, frame_attr);
    }
    At(0, 0) = MakeCell(kTopLeft, frame_attr);
    At(width - 1, 0) = MakeCell(kTopRight, frame_attr);
    At(0, height - 1) = MakeCell(kBottomLeft, frame_attr);
    At(width - 1, height - 1) = MakeCell(kBottomRight, frame_attr);
    if (title) DrawTitle();
  }

  // With width 20 and a title of 5, the text starts at column 2 on the left, 7 centred and 13 on
  // the right. A title of at most width - 4 characters leaves the corner and one line cell free at
  // both ends.
  void DrawTitle() {
    const int length = static_cast<int>(title->size());
    const int row = place < 3 ? 0 : height - 1;
    int col = 2;
    if (place == 2 || place == 5) col = width - length - 2;
    if (place == 1 || place == 4) {
      // A centred title recolours the whole line, corners included, and keeps its characters, even
      // when the title is empty. Left and right titles colour only their own text.
      for (int c = 0; c < width; ++c) At(c, row) = WithAttr(At(c, row), title_attr);
      col = (width - length) / 2;
    }
    for (int i = 0; i < length; ++i)
      At(col + i, row) =
          MakeCell(static_cast<std::uint8_t>((*title)[static_cast<std::size_t>(i)]), title_attr);
  }

  void ClearInterior() {
    for (int row = 0; row < InteriorHeight(); ++row)
      for (int col = 0; col < InteriorWidth(); ++col) Inside(col, row) = MakeCell(' ', interior_attr);
    cursor_col = cursor_row = 0;
  }

  // Keeps the characters and the cursor, so text already printed survives a change of colour.
  void ReapplyInterior() {
    for (int row = 0; row < InteriorHeight(); ++row)
      for (int col = 0; col < InteriorWidth(); ++col)
        Inside(col, row) = WithAttr(Inside(col, row), interior_attr);
  }

  // The image must have its size before anything is drawn. Colours and title set earlier are
  // already in the fields and get drawn here, so no change is left pending.
  void ShowFirstTime() {
    image.assign(static_cast<std::size_t>(width * height), 0);
    DrawFrame();
    ClearInterior();
    pending = false;
  }

  // Redrawing frame and title and re-applying the interior attribute change nothing when nothing
  // changed, so the model does both for any pending change.
  void ApplyPending() {
    if (!pending) return;
    DrawFrame();
    ReapplyInterior();
    pending = false;
  }

  // Rows are copied from the top down, so each is read before it is overwritten. An interior of
  // one row skips the copying and is just blanked.
  void ScrollUp() {
    for (int row = 1; row < InteriorHeight(); ++row)
      for (int col = 0; col < InteriorWidth(); ++col) Inside(col, row - 1) = Inside(col, row);
    for (int col = 0; col < InteriorWidth(); ++col)
      Inside(col, InteriorHeight() - 1) = MakeCell(' ', interior_attr);
  }

  void NextLine() {
    if (cursor_row + 1 < InteriorHeight())
      ++cursor_row;
    else
      ScrollUp();
  }

  void Put(std::uint8_t ch) {
    Cell& cell = Inside(cursor_col, cursor_row);
    // Only the character changes; the attribute stays as the last clear or recolouring left it.
    cell = static_cast<Cell>((cell & 0xFF00) | ch);
    // The wrap comes as soon as the last column is filled, not with the next character. Text that
    // exactly fills a line followed by '\n' thus moves down two lines, and filling the bottom row
    // scrolls at once.
    if (++cursor_col < InteriorWidth()) return;
    cursor_col = 0;
    NextLine();
  }

  void Print(std::string_view text) {
    for (char c : text) {
      switch (c) {
        case '\b':
          // Backspace only moves the cursor: it erases nothing and does not go back to the line
          // above.
          cursor_col = std::max(cursor_col - 1, 0);
          break;
        case '\t':
          // A tab is four spaces from wherever the cursor is, not a jump to a tab stop, and it can
          // wrap in the middle.
          for (int i = 0; i < 4; ++i) Put(' ');
          break;
        case '\n':
          cursor_col = 0;
          NextLine();
          break;
        case '\r':
          cursor_col = 0;
          break;
        default:
          Put(static_cast<std::uint8_t>(c));
      }
    }
  }
};

class WindowModelTest : public KitFixture, public ::testing::WithParamInterface<unsigned> {
 protected:
  // Stops at the first mismatch, because later steps would build on a screen that already differs.
  // The seed and step in the message are enough to repeat the sequence.
  void RunSequence(unsigned seed, int steps) {
    rng_.seed(seed);
    PaintBackground();
    for (int step = 0; step < steps; ++step) {
      const std::string op = RandomStep();
      const std::string mismatch = FirstMismatch();
      if (!mismatch.empty()) {
        ADD_FAILURE() << "seed " << seed << ", step " << step << " (" << op << "): " << mismatch;
        return;
      }
    }
    // Guards the test itself: a sequence that never had at least six windows shown together would
    // say little about overlapping.
    EXPECT_GT(most_shown_, 5) << "seed " << seed << " never stacked many windows";
  }

 private:
  // Both ends are included.
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool Chance(int percent) { return Pick(1, 100) <= percent; }

  // A different character and attribute in every cell, so that a misplaced cell shows.
  void PaintBackground() {
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kCols; ++col) {
        // Characters run from '!' to 'z'; cells side by side differ by 7 places in that cycle and
        // by 1 in the attribute cycle.
        const auto ch = static_cast<std::uint8_t>('!' + (col * 7 + row * 3) % 90);
        const auto attr = static_cast<std::uint8_t>((col + row * 11) % 0x80);
        VioPutCell(col, row, ch, attr);
        background_[static_cast<std::size_t>(row * kCols + col)] = MakeCell(ch, attr);
      }
  }

  std::string RandomStep() {
    const int roll = Pick(1, 100);
    // Without windows there is nothing to pick from, and Pick(0, -1) would be an invalid range, so
    // creation is forced.
    if (roll <= 14 || windows_.empty()) return Create();
    // This reference holds only until windows_ changes; Remove erases from the vector, so nothing
    // may use it afterwards. Print ignores the pick and writes into the active window.
    ModelWindow& w = windows_[static_cast<std::size_t>(Pick(0, static_cast<int>(windows_.size()) - 1))];
    if (roll <= 40) return Activate(w);
    if (roll <= 65) return Print();
    if (roll <= 75) return Hide(w);
    if (roll <= 82) return Remove(w);
    if (roll <= 92) return Colours(w);
    return Title(w);
  }

  std::string Create() {
    // At the limit this step removes the oldest window instead of creating one.
    if (windows_.size() >= kMaxLive) return Remove(windows_.front());
    ModelWindow w;
    w.width = Pick(3, 40);
    w.height = Pick(3, 14);
    // The window itself always lies fully on the screen; only its shadow may not fit.
    w.x = Pick(0, kCols - w.width);
    w.y = Pick(0, kRows - w.height);
    w.record = WinNeu(w.x, w.y, w.width, w.height);
    std::ostringstream op;
    op << "WinNeu(" << w.x << ", " << w.y << ", " << w.width << ", " << w.height << ")";
    if (w.record == nullptr) return op.str() + " refused";
    if (Chance(50)) {
      // The shadow may use the last row but not the last column. A window 10 wide gets its shadow
      // at x = 68, where the shadow column is 78, and is refused one at x = 69.
      const bool fits = w.x + w.width + 1 < kCols && w.y + w.height < kRows;
      const int result = WinSchatten(w.record);
      EXPECT_EQ(result, fits ? 1 : 0) << op.str();
      w.shadow = result == 1;
      op << (w.shadow ? " with shadow" : " shadow refused");
    }
    // The new window is not on the stack: it stays invisible, in the model too, until it is
    // activated.
    windows_.push_back(std::move(w));
    return op.str();
  }

  std::string Activate(ModelWindow& w) {
    const std::string op = "WinAktivieren(" + Name(w) + ")";
    const int result = WinAktivieren(w.record);
    // A full stack refuses only windows that would be added. Raising one of the 15 already shown
    // must still work.
    if (w.state != State::kShown && static_cast<int>(stack_.size()) == kMaxShown) {
      EXPECT_EQ(result, 0) << op;
      EXPECT_EQ(ToolboxError, 7) << op;
      return op + " refused, stack full";
    }
    EXPECT_EQ(result, 1) << op;
    if (w.state == State::kCreated)
      w.ShowFirstTime();
    else
      w.ApplyPending();
    w.state = State::kShown;
    // A window already shown is moved, not added again, so each record is on the stack at most
    // once. For one not shown this does nothing.
    TakeOffStack(w);
    stack_.push_back(w.record);
    most_shown_ = std::max(most_shown_, static_cast<int>(stack_.size()));
    return op;
  }

  std::string Print() {
    ModelWindow* top = Top();
    if (top == nullptr) return "nothing to print into";
    std::ostringstream op;
    if (Chance(30)) {
      const int col = Pick(0, top->InteriorWidth() - 1), row = Pick(0, top->InteriorHeight() - 1);
      EXPECT_EQ(WinCursorPos(col, row), 1);
      top->cursor_col = col;
      top->cursor_row = row;
      op << "WinCursorPos(" << col << ", " << row << ") ";
    }
    std::string text;
    const int length = Pick(0, 60);
    for (int i = 0; i < length; ++i) {
      static constexpr std::string_view kControls = "\n\r\b\t";
      text += Chance(8) ? kControls[static_cast<std::size_t>(Pick(0, 3))] : static_cast<char>(Pick('0', 'z'));
    }
    // The expected result counts the characters of the text, so a tab counts as one although it
    // fills four cells.
    EXPECT_EQ(WinPrintf("%s", text.c_str()), length);
    top->Print(text);
    op << "WinPrintf of " << length << " characters into " << Name(*top);
    return op.str();
  }

  std::string Hide(ModelWindow& w) {
    const std::string op = "WinVerbergen(" + Name(w) + ")";
    const int result = WinVerbergen(w.record);
    // Covers windows never shown as well as those already hidden; a refusal leaves the model
    // unchanged.
    if (w.state != State::kShown) {
      EXPECT_EQ(result, 0) << op;
      EXPECT_EQ(ToolboxError, 8) << op;
      return op + " refused, not shown";
    }
    EXPECT_EQ(result, 1) << op;
    w.state = State::kHidden;
    TakeOffStack(w);
    // The window now on top may have changes waiting from when it was covered. If the top is still
    // the same window, nothing is pending and this does nothing.
    if (ModelWindow* top = Top()) top->ApplyPending();
    return op;
  }

  std::string Remove(ModelWindow& w) {
    const std::string op = "WinEntfernen(" + Name(w) + ")";
    EXPECT_EQ(WinEntfernen(w.record), 1) << op;
    TakeOffStack(w);
    // Erasing shifts the vector, so w would then name another window or none. The name, the stack
    // entry and this pointer are therefore dealt with first.
    const Fenster* gone = w.record;
    windows_.erase(
        std::find_if(windows_.begin(), windows_.end(), [gone](const auto& m) { return m.record == gone; }));
    if (ModelWindow* top = Top()) top->ApplyPending();
    return op;
  }

  // Zero means that this colour stays as it is, so it is drawn often enough to test partial
  // changes.
  int RandomAttr() { return Chance(30) ? 0 : Pick(1, 255); }

  std::string Colours(ModelWindow& w) {
    const int title = RandomAttr(), frame = RandomAttr(), interior = RandomAttr();
    std::ostringstream op;
    op << "WinFarben(" << Name(w) << ", " << title << ", " << frame << ", " << interior << ")";
    EXPECT_EQ(WinFarben(w.record, title, frame, interior), 1) << op.str();
    if (title != 0) w.title_attr = static_cast<std::uint8_t>(title);
    if (frame != 0) w.frame_attr = static_cast<std::uint8_t>(frame);
    if (interior != 0) w.interior_attr = static_cast<std::uint8_t>(interior);
    Changed(w);
    return op.str();
  }

  std::string Title(ModelWindow& w) {
    const bool too_long = Chance(15) || w.width < 4;  // a window 3 wide takes no title at all
    // The longest title accepted is width - 4, and the refused case tries just one more: for width
    // 10, 6 characters pass and 7 do not. At width 3 even the empty title is refused.
    const int length = too_long ? w.width - 3 : Pick(0, w.width - 4);
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>(Pick('A', 'Z'));
    const int place = Pick(0, 5);
    std::ostringstream op;
    op << "WinTitel(" << Name(w) << ", \"" << text << "\", " << place << ")";
    const int result = WinTitel(w.record, text, place);
    if (too_long) {
      EXPECT_EQ(result, 0) << op.str();
      EXPECT_EQ(ToolboxError, 5) << op.str();
      return op.str() + " refused";
    }
    EXPECT_EQ(result, 1) << op.str();
    w.title = text;
    w.place = place;
    Changed(w);
    return op.str();
  }

  // The active window shows a change at once; any other keeps it for its next raising.
  void Changed(ModelWindow& w) {
    w.pending = true;
    if (&w == Top()) w.ApplyPending();
  }

  ModelWindow* Find(const Fenster* record) {
    for (ModelWindow& m : windows_)
      if (m.record == record) return &m;
    return nullptr;
  }
  ModelWindow* Top() { return stack_.empty() ? nullptr : Find(stack_.back()); }
  void TakeOffStack(const ModelWindow& w) { std::erase(stack_, w.record); }

  std::string Name(const ModelWindow& w) const {
    std::ostringstream name;
    name << "window at " << w.x << "," << w.y << " " << w.width << "x" << w.height
         << (w.shadow ? " shadowed" : "");
    return name.str();
  }

  // Paints from bottom to top, so a shadow darkens whatever the windows below have left there, and
  // a higher window covers both.
  Screen Expected() {
    Screen screen = background_;
    auto cell = [&screen](int col, int row) -> Cell& {
      return screen[static_cast<std::size_t>(row * kCols + col)];
    };
    for (const Fenster* record : stack_) {
      ModelWindow& w = *Find(record);
      for (int row = 0; row < w.height; ++row)
        for (int col = 0; col < w.width; ++col) cell(w.x + col, w.y + row) = w.At(col, row);
      if (!w.shadow) continue;
      // A window at 10,5 of size 10x4 shades column 20 in rows 6 to 9, then row 9 in columns 12 to
      // 19. Characters stay; only attributes change. An accepted shadow lies on the screen, so
      // these indexes stay in range.
      for (int row = w.y + 1; row <= w.y + w.height; ++row)
        cell(w.x + w.width, row) = WithAttr(cell(w.x + w.width, row), kShadowAttr);
      for (int col = w.x + 2; col < w.x + w.width; ++col)
        cell(col, w.y + w.height) = WithAttr(cell(col, w.y + w.height), kShadowAttr);
    }
    return screen;
  }

  // The first cell that differs from the model, and the active window's cursor, or "".
  std::string FirstMismatch() {
    const Screen expected = Expected();
    for (int row = 0; row < kRows; ++row)
      for (int col = 0; col < kCols; ++col) {
        const Cell want = expected[static_cast<std::size_t>(row * kCols + col)];
        if (CellAt(col, row) == want) continue;
        std::ostringstream diff;
        diff << std::hex << "cell " << std::dec << col << "," << row << std::hex << " is 0x"
             << CellAt(col, row) << ", expected 0x" << want;
        return diff.str();
      }
    ModelWindow* top = Top();
    // With no window shown, the cursor is not checked.
    if (top == nullptr) return "";
    int col = 0, row = 0, start = 0, end = 0;
    VioGetCursor(col, row, start, end);
    // The model counts the cursor from the interior's corner, so the frame adds one to each
    // coordinate.
    const int want_col = top->x + 1 + top->cursor_col, want_row = top->y + 1 + top->cursor_row;
    if (col == want_col && row == want_row) return "";
    std::ostringstream diff;
    diff << "cursor at " << col << "," << row << ", expected " << want_col << "," << want_row;
    return diff.str();
  }

  std::mt19937 rng_;
  Screen background_{};
  std::vector<ModelWindow> windows_;
  // Holds records instead of pointers into windows_, which would dangle when that vector grows or
  // erases.
  std::vector<const Fenster*> stack_;  // bottom to top
  int most_shown_ = 0;
};

TEST_P(WindowModelTest, RandomSequenceMatchesTheModelAfterEveryStep) { RunSequence(GetParam(), 800); }

// The end of the range is excluded, so the seeds are 1 to 8.
INSTANTIATE_TEST_SUITE_P(Seeds, WindowModelTest, ::testing::Range(1u, 9u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                           return "Seed" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace textkit
