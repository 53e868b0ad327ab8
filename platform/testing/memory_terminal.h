#pragma once
// Test terminal: in-memory display pages that tests read back, a scripted queue of keys, mouse
// changes and test actions. A script that runs dry while the code keeps polling fails the test
// (ScriptExhausted) instead of hanging it.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/terminal/mouse_driver_state.h"
#include "platform/terminal/terminal.h"

namespace platform {

struct ScriptExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class MemoryTerminal final : public Terminal {
 public:
  MemoryTerminal();

  // --- script -----------------------------------------------------------------------------
  void PushKey(KeyCode key);
  void PushKeys(std::initializer_list<KeyCode> keys);
  void PushText(std::string_view cp437);  // one key per byte
  // The mouse moves to text cell (col, row) with the given buttons; presses count as the driver does.
  void PushMouse(int buttons, int col, int row);
  // The same at a position in driver units (pixels in a graphics mode).
  void PushMouseAt(int buttons, int x, int y);
  // A left click (press and release) on a text cell.
  void PushClick(int col, int row);
  void PushShift(std::uint8_t shift_state);
  // Runs when the script reaches it, before anything after it is delivered.
  void PushAction(std::function<void()> action);
  // One poll that finds no key, as when the user has not typed yet: code that must wait for the key
  // behind it polls again, code that takes "no key" as an answer does not.
  void PushQuietPoll();
  bool ScriptDone() const { return script_.empty(); }
  void set_dry_poll_limit(long limit) { dry_poll_limit_ = limit; }

  // --- read back --------------------------------------------------------------------------
  std::string Row(int row) const;               // the 80 characters of a row of the shown page
  std::string Text(int col, int row, int len) const;
  std::uint8_t CharAt(int col, int row) const;
  std::uint8_t AttrAt(int col, int row) const;
  int shown_page() const { return shown_page_; }
  const std::array<int, 16>& palette() const { return palette_; }
  const std::vector<unsigned>& tones() const { return tones_; }
  // Runs of hours beep for every box; they keep none of it.
  void set_keep_tones(bool keep) { keep_tones_ = keep; }
  bool mouse_cursor_visible() const { return mouse_visible_; }
  int suspend_count() const { return suspend_count_; }
  void set_mouse_present(bool present) { mouse_present_ = present; }
  void set_video_mode_reported(int mode) { mode_ = mode; }

  // --- Terminal ---------------------------------------------------------------------------
  int VideoMode() override { return mode_; }
  void SetVideoMode(int mode) override { mode_ = mode; }
  std::span<Cell, kScreenCells> Page(int page) override;
  void ShowPage(int page) override { shown_page_ = page; }
  void SetCursorShape(int start, int end) override;
  void SetCursorPosition(int page, int col, int row) override;
  CursorState Cursor(int page) override;
  void SetPaletteRegister(int reg, int value) override;

  bool KeyWaiting() override;
  KeyCode ReadKey() override;
  std::uint8_t ShiftState() override;
  void FlushKeys() override;

  bool MouseReset(int& button_count) override;
  void MouseShowCursor() override { mouse_visible_ = true; }
  void MouseHideCursor() override { mouse_visible_ = false; }
  MouseStatusInfo MouseStatus() override;
  MousePressInfo MousePress(int button) override;
  void MouseSetPosition(int x, int y) override;
  std::size_t MouseStateSize() override { return 16; }
  void MouseSaveState(std::span<std::uint8_t> into) override;
  void MouseRestoreState(std::span<const std::uint8_t> from) override;

  void Tone(unsigned freq) override {
    if (keep_tones_) tones_.push_back(freq);
  }
  void Suspend() override { ++suspend_count_; }
  void Resume() override {}

 private:
  struct MouseChange {
    int buttons, x, y;  // driver units
  };
  struct QuietPoll {};
  using Step = std::variant<KeyCode, MouseChange, std::uint8_t, std::function<void()>, QuietPoll>;

  // Applies mouse changes, shift changes and actions at the front of the script; false when this
  // poll is to find nothing.
  bool Advance();
  void ApplyMouse(const MouseChange& change);

  std::deque<Step> script_;
  long dry_polls_ = 0;
  long dry_poll_limit_ = 200000;

  std::vector<Cell> pages_;
  std::array<CursorState, kPageCount> cursors_{};
  std::array<int, 16> palette_{};
  int mode_ = kColourTextMode;
  int shown_page_ = 0;
  std::uint8_t shift_ = 0;

  bool mouse_present_ = true;
  bool mouse_visible_ = false;
  MouseDriverState mouse_;
  std::vector<unsigned> tones_;
  bool keep_tones_ = true;
  int suspend_count_ = 0;
};

}  // namespace platform
