/*
 * Plays a queue of scripted steps to code that polls a terminal, and keeps its pages, cursors and
 * palette in memory. The Push methods append steps. KeyWaiting calls Advance to work through the
 * steps in front of the next key, and ReadKey then takes that key off, so a key behind other steps
 * can be read only after polling. Text, CharAt and AttrAt read the page last given to ShowPage.
 */
#include "platform/testing/memory_terminal.h"

#include <algorithm>
#include <cstring>

namespace platform {

// A cell has its character in the low byte and its attribute in the high byte: 0x0720 is a space
// (0x20) with attribute 0x07.
MemoryTerminal::MemoryTerminal() : pages_(static_cast<std::size_t>(kScreenCells) * kPageCount, 0x0720) {
  // Registers 0 to 7 start with their own number, 8 to 15 with 56 to 63.
  for (int i = 0; i < 16; ++i) palette_[static_cast<std::size_t>(i)] = i < 8 ? i : i + 48;
  palette_[6] = 20;  // brown, as the EGA default
}

void MemoryTerminal::PushKey(KeyCode key) { script_.emplace_back(key); }
void MemoryTerminal::PushKeys(std::initializer_list<KeyCode> keys) {
  for (KeyCode k : keys) PushKey(k);
}
void MemoryTerminal::PushText(std::string_view cp437) {
  for (char c : cp437) PushKey(static_cast<std::uint8_t>(c));
}
void MemoryTerminal::PushMouse(int buttons, int col, int row) {
  PushMouseAt(buttons, col * MouseDriverState::kUnitsPerCell, row * MouseDriverState::kUnitsPerCell);
}
void MemoryTerminal::PushMouseAt(int buttons, int x, int y) { script_.emplace_back(MouseChange{buttons, x, y}); }
// Press and release are separate steps and arrive on separate polls, so the reader can see the
// button down in between.
void MemoryTerminal::PushClick(int col, int row) {
  PushMouse(1, col, row);
  PushMouse(0, col, row);
}
void MemoryTerminal::PushShift(std::uint8_t shift_state) { script_.emplace_back(shift_state); }
void MemoryTerminal::PushAction(std::function<void()> action) { script_.emplace_back(std::move(action)); }

void MemoryTerminal::PushQuietPoll() { script_.emplace_back(QuietPoll{}); }

bool MemoryTerminal::Advance() {
  while (!script_.empty() && !std::holds_alternative<KeyCode>(script_.front())) {
    // The step leaves the queue before it is handled, so an action may push steps or poll the
    // terminal without meeting itself again.
    Step step = std::move(script_.front());
    script_.pop_front();
    if (auto* m = std::get_if<MouseChange>(&step)) {
      ApplyMouse(*m);
      return true;  // one mouse change per poll, so that the reader sees each one
    }
    if (auto* s = std::get_if<std::uint8_t>(&step)) {
      shift_ = *s;
      return true;
    }
    // Ends the poll before KeyWaiting looks at the queue, so a key right behind stays hidden until
    // the next poll and no dry poll is counted.
    if (std::holds_alternative<QuietPoll>(step)) return false;
    std::get<std::function<void()>>(step)();
  }
  return true;
}

void MemoryTerminal::ApplyMouse(const MouseChange& change) {
  // Only buttons that differ from the present state count: going from 1 to 3 presses button 1 and
  // leaves button 0 held.
  const int before = mouse_.Status().buttons;
  for (int button = 0; button < 2; ++button) {
    const int bit = 1 << button;
    if ((change.buttons & bit) && !(before & bit)) mouse_.PressAt(button, change.x, change.y);
    if (!(change.buttons & bit) && (before & bit)) mouse_.ReleaseAt(button, change.x, change.y);
  }
  mouse_.SetPosition(change.x, change.y);
}

bool MemoryTerminal::KeyWaiting() {
  if (!Advance()) return false;
  // After a mouse or shift change the front may be another such step. The answer is then false,
  // but the poll is not dry because the script still has something to deliver.
  if (!script_.empty()) {
    dry_polls_ = 0;
    return std::holds_alternative<KeyCode>(script_.front());
  }
  // With the default limit of 200000, the 200001st dry poll throws. A poll that applied a mouse or
  // shift change as the last step counts too.
  if (++dry_polls_ > dry_poll_limit_)
    throw ScriptExhausted("memory terminal: the script ran dry while the code still waits for input");
  return false;
}

KeyCode MemoryTerminal::ReadKey() {
  if (script_.empty() || !std::holds_alternative<KeyCode>(script_.front()))
    throw ScriptExhausted("memory terminal: a key was read with none waiting");
  const KeyCode key = std::get<KeyCode>(script_.front());
  script_.pop_front();
  return key;
}

std::uint8_t MemoryTerminal::ShiftState() { return shift_; }

void MemoryTerminal::FlushKeys() {
  // Type-ahead is what is queued before the next scripted action or mouse change.
  while (!script_.empty() && std::holds_alternative<KeyCode>(script_.front())) script_.pop_front();
}

std::span<Cell, kScreenCells> MemoryTerminal::Page(int page) {
  // A page number out of range falls back to the first or last page.
  const auto p = static_cast<std::size_t>(std::clamp(page, 0, kPageCount - 1));
  return std::span<Cell, kScreenCells>(pages_.data() + p * kScreenCells, kScreenCells);
}

void MemoryTerminal::SetCursorShape(int start, int end) {
  // The shape applies to all pages, while each page keeps its own position.
  for (auto& c : cursors_) {
    c.start = start;
    c.end = end;
  }
}
void MemoryTerminal::SetCursorPosition(int page, int col, int row) {
  auto& c = cursors_[static_cast<std::size_t>(std::clamp(page, 0, kPageCount - 1))];
  c.col = col;
  c.row = row;
}
CursorState MemoryTerminal::Cursor(int page) {
  return cursors_[static_cast<std::size_t>(std::clamp(page, 0, kPageCount - 1))];
}
void MemoryTerminal::SetPaletteRegister(int reg, int value) {
  // Keeps the low six bits, so 0x7F is stored as 0x3F; other register numbers are ignored.
  if (reg >= 0 && reg < 16) palette_[static_cast<std::size_t>(reg)] = value & 0x3F;
}

std::string MemoryTerminal::Row(int row) const { return Text(0, row, kScreenCols); }

std::string MemoryTerminal::Text(int col, int row, int len) const {
  std::string s;
  for (int i = 0; i < len; ++i) s.push_back(static_cast<char>(CharAt(col + i, row)));
  return s;
}
std::uint8_t MemoryTerminal::CharAt(int col, int row) const {
  return static_cast<std::uint8_t>(pages_[static_cast<std::size_t>(shown_page_ * kScreenCells + row * kScreenCols + col)] & 0xFF);
}
std::uint8_t MemoryTerminal::AttrAt(int col, int row) const {
  return static_cast<std::uint8_t>(pages_[static_cast<std::size_t>(shown_page_ * kScreenCells + row * kScreenCols + col)] >> 8);
}

bool MemoryTerminal::MouseReset(int& button_count) {
  if (!mouse_present_) return false;
  button_count = 2;
  mouse_visible_ = false;
  return true;
}
MouseStatusInfo MemoryTerminal::MouseStatus() { return mouse_.Status(); }
MousePressInfo MemoryTerminal::MousePress(int button) { return mouse_.TakePresses(std::clamp(button, 0, 1)); }
void MemoryTerminal::MouseSetPosition(int x, int y) { mouse_.SetPosition(x, y); }
void MemoryTerminal::MouseSaveState(std::span<std::uint8_t> into) {
  // Only the cursor's visibility is saved, in byte 0; position and buttons are not part of the
  // state.
  std::fill(into.begin(), into.end(), 0);
  if (into.size() >= 1) into[0] = mouse_visible_ ? 1 : 0;
}
void MemoryTerminal::MouseRestoreState(std::span<const std::uint8_t> from) {
  if (!from.empty()) mouse_visible_ = from[0] != 0;
}

}  // namespace platform
