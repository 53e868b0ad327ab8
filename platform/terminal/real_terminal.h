#pragma once
// The PC's text display, keyboard, mouse and speaker on a real terminal through ncursesw. The
// cells are shown whenever the program polls for input or waits (Present), and only the cells
// that changed are drawn again.
#include <array>
#include <cstdio>
#include <deque>
#include <memory>
#include <vector>

#include "base/result.h"
#include "platform/terminal/mouse_driver_state.h"
#include "platform/terminal/real_terminal_keys.h"
#include "platform/terminal/real_terminal_render.h"
#include "platform/terminal/terminal.h"

namespace platform {

class NcursesTerminal final : public Terminal {
 public:
  // The terminal on the given streams (a pseudo-terminal, say) with the given type; nullptr: TERM.
  // A failure says why curses cannot start on them, or why the terminal could not be given back
  // after a signal; the streams are then as they were.
  static base::Result<std::unique_ptr<NcursesTerminal>> Start(std::FILE* in = stdin, std::FILE* out = stdout,
                                                              const char* term_type = nullptr);
  ~NcursesTerminal() override;
  NcursesTerminal(const NcursesTerminal&) = delete;
  NcursesTerminal& operator=(const NcursesTerminal&) = delete;

  // The descriptor that brings keys and mouse reports, for the clock's wait.
  int InputDescriptor() const;
  // Shows the visible page, the cursor and the colours as they are now.
  void Present();
  render::ColourDepth colour_depth() const { return depth_; }

  int VideoMode() override { return mode_; }
  void SetVideoMode(int mode) override { mode_ = mode; }
  std::span<Cell, kScreenCells> Page(int page) override;
  void ShowPage(int page) override;
  void SetCursorShape(int start, int end) override;
  void SetCursorPosition(int page, int col, int row) override;
  CursorState Cursor(int page) override;
  void SetPaletteRegister(int reg, int value) override;

  bool KeyWaiting() override;
  KeyCode ReadKey() override;
  std::uint8_t ShiftState() override { return 0; }  // a terminal does not tell
  void FlushKeys() override;

  bool MouseReset(int& button_count) override;
  void MouseShowCursor() override {}  // the terminal's own pointer is always there
  void MouseHideCursor() override {}
  MouseStatusInfo MouseStatus() override { return mouse_.Status(); }
  MousePressInfo MousePress(int button) override { return mouse_.TakePresses(button); }
  void MouseSetPosition(int x, int y) override { mouse_.SetPosition(x, y); }
  std::size_t MouseStateSize() override { return MouseDriverState::kSavedStateSize; }
  void MouseSaveState(std::span<std::uint8_t> into) override { mouse_.Save(into); }
  void MouseRestoreState(std::span<const std::uint8_t> from) override { mouse_.Restore(from); }

  void Tone(unsigned freq) override;

  void Suspend() override;
  void Resume() override;

 private:
  struct Screen;  // the curses side

  NcursesTerminal();
  base::Status StartCurses(std::FILE* in, std::FILE* out, const char* term_type);
  void StartColours();
  void TeachEscapeSequences();
  void StartMouse();
  base::Status ArmEmergencyRestore();
  void PumpInput();
  [[noreturn]] void EndOnHangUp();
  void TakeMouseReports();
  void FollowTerminalSize();
  bool DrawChangedCells();
  void DrawRun(int row, int first_col, int last_col);
  bool PlaceCursor();
  void ShowTooSmallNotice();
  void Restore();

  std::unique_ptr<Screen> screen_;
  render::ColourDepth depth_ = render::ColourDepth::Monochrome;
  std::unique_ptr<render::PairCache> pairs_;
  keymap::KeyTranslator keys_in_;
  std::deque<KeyCode> typed_;
  MouseDriverState mouse_;
  bool mouse_present_ = false;

  std::vector<Cell> pages_;
  std::array<Cell, kScreenCells> shown_{};
  bool redraw_all_ = true;
  bool too_small_ = false;
  std::array<CursorState, kPageCount> cursors_{};
  int cursor_start_ = 6, cursor_end_ = 7;
  std::array<int, 16> palette_;
  int mode_ = kColourTextMode;
  int shown_page_ = 0;
  bool tone_on_ = false;
  bool suspended_ = false;    // curses does not draw (the terminal is a child's or given back)
  bool handed_over_ = false;  // suspended for a child, still in full-screen mode
};

}  // namespace platform
