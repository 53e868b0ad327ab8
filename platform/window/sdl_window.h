#pragma once
// The graphics adapter, keyboard and mouse driver of the recorder in an SDL2 window: the attached
// framebuffer scaled by a whole number with its aspect kept (the window can be resized; the rest
// of it stays black), keys as the keyboard BIOS's codes, the mouse in mode pixels with press
// counters as the driver keeps them, the driver's pointer shape and pointer moves.
//
// SDL has no descriptor to wait on, so the clock's wait calls Pump at least every kPumpSliceUs:
// the window then takes in its events and shows the framebuffer when it changed. Idle, a pump
// finds nothing to do and costs a comparison of the frame.
//
// When the window's X display goes (the window killed, the desktop session ended), the program
// gives back what it holds and the process ends with status 1 (see x_display_loss.h).
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/terminal/mouse_driver_state.h"
#include "platform/terminal/terminal.h"
#include "platform/window/graphics_display.h"
#include "platform/window/window_fit.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace platform {

class SdlWindow final : public GraphicsDisplay, public InputDevices {
 public:
  static constexpr std::uint64_t kPumpSliceUs = 20'000;

  // Runs, with a sentence naming the display, when the connection to the display is lost; the
  // process ends right after it.
  using DisplayLost = std::function<void(const std::string& reason)>;

  explicit SdlWindow(std::string title, DisplayLost on_display_lost = {});
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Why the last SetMode failed, in SDL's words; empty after one that worked.
  const std::string& error() const { return error_; }
  // Takes in the window's events and shows the framebuffer if it changed; does nothing when the
  // last pump was less than a couple of milliseconds ago. True when a key or a mouse change came.
  bool Pump();
  // Where the framebuffer lies in the window now (for tests that click on a mode pixel).
  WindowFit fit() const { return fit_; }

  // GraphicsDisplay.
  bool SetMode(int width, int height) override;
  void RestoreTextMode() override;
  void AttachFramebuffer(std::span<const std::uint8_t> pixels, const Palette16& palette) override;
  void Present() override;
  void SetPointerShape(const PointerShape& shape) override;

  // InputDevices.
  bool KeyWaiting() override;
  KeyCode ReadKey() override;
  std::uint8_t ShiftState() override;
  void FlushKeys() override;
  bool MouseReset(int& button_count) override;
  void MouseShowCursor() override;
  void MouseHideCursor() override;
  MouseStatusInfo MouseStatus() override { return mouse_.Status(); }
  MousePressInfo MousePress(int button) override { return mouse_.TakePresses(button); }
  void MouseSetPosition(int x, int y) override;
  std::size_t MouseStateSize() override { return MouseDriverState::kSavedStateSize; }
  void MouseSaveState(std::span<std::uint8_t> into) override { mouse_.Save(into); }
  void MouseRestoreState(std::span<const std::uint8_t> from) override { mouse_.Restore(from); }

 private:
  bool OpenWindow(int width, int height);
  bool TakeEvents();
  bool TakeEvent(const SDL_Event& event);
  ModePoint MousePixel(int window_x, int window_y) const;
  struct RowSpan {
    int first, last;
  };
  void Show();
  std::optional<RowSpan> ChangedRows() const;
  void DrawRows(RowSpan rows);
  void FreeCursor();

  std::string title_;
  DisplayLost on_display_lost_;
  std::string error_;
  bool no_screen_ = false;  // SDL found no display at all
  SDL_Window* window_ = nullptr;
  SDL_Cursor* cursor_ = nullptr;
  int width_ = 0, height_ = 0;
  WindowFit fit_;

  std::span<const std::uint8_t> pixels_;
  Palette16 palette_{};
  std::vector<std::uint8_t> shown_pixels_;  // what the window shows, to skip unchanged frames
  Palette16 shown_palette_{};
  bool redraw_ = true;  // the window lost its content (exposed, resized) or shows nothing yet

  std::deque<KeyCode> typed_;
  // Closing the window asks to end the program as Esc does. Unlike a key typed ahead it is no
  // type-ahead: it stays until it is read, also when the program drops what was typed meanwhile
  // (as after a curve receive).
  bool close_requested_ = false;
  MouseDriverState mouse_;
  std::chrono::steady_clock::time_point last_pump_{};
};

}  // namespace platform
