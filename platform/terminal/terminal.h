#pragma once
// The PC's text display (with its speaker), keyboard and mouse driver, as the text-window kit needs
// them. The display is a set of pages of 80 x 25 cells that the kit writes directly (like video
// memory); a backend shows the visible page whenever the program polls for input or waits.
//
// The keyboard and the mouse are an interface of their own, so that a graphics window can feed the
// kit's event reader without pretending to be a text display; a terminal is both.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/terminal/key_codes.h"

namespace platform {

using Cell = std::uint16_t;  // low byte: CP437 character, high byte: attribute

inline constexpr int kScreenCols = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCells = kScreenCols * kScreenRows;
inline constexpr int kPageCount = 8;
inline constexpr int kMonochromeMode = 7;
inline constexpr int kColourTextMode = 3;

struct CursorState {
  int col = 0;
  int row = 0;
  int start = 6;  // scan lines; start with bit 5 (32) set hides the cursor
  int end = 7;
};

struct MouseStatusInfo {
  int buttons = 0;  // 1 left, 2 right, 3 both
  int x = 0;        // driver units: 8 per text cell
  int y = 0;
};

struct MousePressInfo {
  int buttons = 0;  // current button mask
  int count = 0;    // presses of the asked button since the last such query
  int x = 0;        // position of the last press, driver units
  int y = 0;
};

class TextDisplay {
 public:
  virtual ~TextDisplay() = default;

  virtual int VideoMode() = 0;
  virtual void SetVideoMode(int mode) = 0;
  virtual std::span<Cell, kScreenCells> Page(int page) = 0;  // page 0 .. kPageCount - 1
  virtual void ShowPage(int page) = 0;
  virtual void SetCursorShape(int start, int end) = 0;
  virtual void SetCursorPosition(int page, int col, int row) = 0;
  virtual CursorState Cursor(int page) = 0;
  // EGA palette register (0..15) to a 6-bit colour value (rgbRGB).
  virtual void SetPaletteRegister(int reg, int value) = 0;

  // Speaker: freq 0 switches it off.
  virtual void Tone(unsigned freq) = 0;

  // Hands the real terminal to a child program and takes it back.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
};

class InputDevices {
 public:
  virtual ~InputDevices() = default;

  // Keyboard. Key codes as in key_codes.h.
  virtual bool KeyWaiting() = 0;
  virtual KeyCode ReadKey() = 0;  // only called when KeyWaiting() said so
  virtual std::uint8_t ShiftState() = 0;
  virtual void FlushKeys() = 0;

  // Mouse driver. Reset gives false when no driver answers.
  virtual bool MouseReset(int& button_count) = 0;
  virtual void MouseShowCursor() = 0;
  virtual void MouseHideCursor() = 0;
  virtual MouseStatusInfo MouseStatus() = 0;
  virtual MousePressInfo MousePress(int button) = 0;  // 0 left, 1 right
  virtual void MouseSetPosition(int x, int y) = 0;
  virtual std::size_t MouseStateSize() = 0;
  virtual void MouseSaveState(std::span<std::uint8_t> into) = 0;
  virtual void MouseRestoreState(std::span<const std::uint8_t> from) = 0;
};

class Terminal : public TextDisplay, public InputDevices {};

}  // namespace platform
