#include "platform/window/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "base/cp437.h"
#include "platform/terminal/real_terminal_keys.h"
#include "platform/window/sdl_translate.h"
#include "platform/window/x_display_loss.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL opens a D-Bus connection for the desktop's services; libdbus keeps a buffer of it that
// nothing frees before the process ends. Not ours to mend: the leak check leaves it out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

namespace platform {

namespace {

// A pump this soon after the last one finds nothing worth the work (the UART's reply watch looks
// at the device hundreds of times per byte).
constexpr auto kPumpInterval = std::chrono::milliseconds(2);
constexpr int kMouseButtons = 2;

std::array<std::uint32_t, 16> SurfaceColours(const SDL_PixelFormat* format, const Palette16& palette) {
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = SDL_MapRGB(format, palette[i].r, palette[i].g, palette[i].b);
  return colours;
}

// SDL falls back to drivers that draw into memory when it finds no display; a window there would
// be invisible to the user, who could never end the program.
bool ShowsOnAScreen(const char* driver) {
  const std::string_view name = driver == nullptr ? "" : driver;
  return !name.empty() && name != "offscreen" && name != "dummy";
}

bool SamePalette(const Palette16& a, const Palette16& b) {
  return std::equal(a.begin(), a.end(), b.begin(),
                    [](const Rgb& x, const Rgb& y) { return x.r == y.r && x.g == y.g && x.b == y.b; });
}

}  // namespace

SdlWindow::SdlWindow(std::string title, DisplayLost on_display_lost)
    : title_(std::move(title)), on_display_lost_(std::move(on_display_lost)) {}

// SDL's video subsystem stays until the process ends: shutting it down unloads the libraries it
// loaded (X11, D-Bus) with what they keep allocated, and starting it again for a later mode costs
// more than keeping it.
SdlWindow::~SdlWindow() { RestoreTextMode(); }

bool SdlWindow::SetMode(int width, int height) {
  if (no_screen_) return false;  // asked again for the next mode: the answer stays the same
  error_.clear();
  // The program keeps its own handlers for Ctrl+C and termination.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The first click into the window is a click, as on the PC's screen.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The window surface straight on the display's own image transfer; left alone, SDL would draw it
  // as an OpenGL texture, which on a machine without a graphics processor is software emulation.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  if (!ShowsOnAScreen(SDL_GetCurrentVideoDriver())) {
    error_ = std::string("no screen to show a window on (SDL has only its \"") + SDL_GetCurrentVideoDriver() +
             "\" driver; is DISPLAY set?)";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    no_screen_ = true;
    return false;
  }
  // After SDL has opened its connection, so that what SDL sets up for it cannot take this back.
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11") EndProcessWhenXDisplayIsLost(on_display_lost_);
  if (!OpenWindow(width, height)) return false;
  width_ = width;
  height_ = height;
  pixels_ = {};
  redraw_ = true;
  mouse_ = MouseDriverState{};
  SDL_ShowCursor(SDL_DISABLE);  // the driver's pointer is hidden until the program shows it
  SDL_StartTextInput();
  return true;
}

// The largest whole scale that fits the desktop; the window can then be resized freely.
bool SdlWindow::OpenWindow(int width, int height) {
  SDL_Rect room{0, 0, width, height};
  if (SDL_GetDisplayUsableBounds(0, &room) != 0) room = {0, 0, width, height};
  const int scale = LargestScale(width, height, room.w, room.h);
  if (window_ == nullptr) {
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                               height * scale, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
      error_ = SDL_GetError();
      return false;
    }
  } else {
    SDL_SetWindowSize(window_, width * scale, height * scale);
  }
  SDL_SetWindowMinimumSize(window_, width, height);
  fit_ = FitInWindow(width, height, width * scale, height * scale);
  return true;
}

void SdlWindow::RestoreTextMode() {
  FreeCursor();
  pixels_ = {};
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
}

void SdlWindow::AttachFramebuffer(std::span<const std::uint8_t> pixels, const Palette16& palette) {
  pixels_ = pixels;
  palette_ = palette;
  redraw_ = true;
}

void SdlWindow::Present() {
  TakeEvents();
  Show();
}

bool SdlWindow::Pump() {
  const auto now = std::chrono::steady_clock::now();
  if (now - last_pump_ < kPumpInterval) return false;
  last_pump_ = now;
  const bool input = TakeEvents();
  Show();
  return input;
}

// --- showing the framebuffer ----------------------------------------------------------------

// The rows that differ from what the window shows, first and last; none when nothing changed.
std::optional<SdlWindow::RowSpan> SdlWindow::ChangedRows() const {
  if (redraw_ || !SamePalette(palette_, shown_palette_) || shown_pixels_.size() != pixels_.size())
    return RowSpan{0, height_ - 1};
  const auto row_bytes = static_cast<std::size_t>(width_);
  const auto row_differs = [&](int row) {
    const std::size_t at = static_cast<std::size_t>(row) * row_bytes;
    return std::memcmp(pixels_.data() + at, shown_pixels_.data() + at, row_bytes) != 0;
  };
  int first = 0;
  while (first < height_ && !row_differs(first)) ++first;
  if (first == height_) return std::nullopt;
  int last = height_ - 1;
  while (last > first && !row_differs(last)) --last;
  return RowSpan{first, last};
}

void SdlWindow::Show() {
  const auto frame_size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
  if (window_ == nullptr || frame_size == 0 || pixels_.size() < frame_size) return;
  const std::optional<RowSpan> rows = ChangedRows();
  if (!rows) return;
  DrawRows(*rows);
  shown_pixels_.assign(pixels_.begin(), pixels_.begin() + static_cast<std::ptrdiff_t>(frame_size));
  shown_palette_ = palette_;
}

// Only the changed rows are scaled and sent to the display: a redraw that changes little costs
// little to show.
void SdlWindow::DrawRows(RowSpan rows) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return;
  fit_ = FitInWindow(width_, height_, surface->w, surface->h);
  if (surface->w < width_ || surface->h < height_) return;  // smaller than its minimum: nothing fits
  if (redraw_) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  const auto first = static_cast<std::size_t>(rows.first) * static_cast<std::size_t>(width_);
  const auto count = static_cast<std::size_t>(rows.last - rows.first + 1) * static_cast<std::size_t>(width_);
  const std::span<const std::uint8_t> changed = pixels_.subspan(first, count);
  const int row_count = rows.last - rows.first + 1;
  SDL_Rect area{fit_.left, fit_.top + rows.first * fit_.scale, width_ * fit_.scale, row_count * fit_.scale};
  if (surface->format->BytesPerPixel == 4) {
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    auto* at = static_cast<std::uint8_t*>(surface->pixels) + area.y * surface->pitch + area.x * 4;
    ScaleFramebuffer(changed, width_, row_count, SurfaceColours(surface->format, palette_), fit_.scale,
                     reinterpret_cast<std::uint32_t*>(at), surface->pitch / 4);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  } else {
    // A window of another depth: draw in 32 bits and let SDL convert.
    SDL_Surface* staging = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_XRGB8888);
    if (staging == nullptr) return;
    ScaleFramebuffer(changed, width_, row_count, SurfaceColours(staging->format, palette_), fit_.scale,
                     static_cast<std::uint32_t*>(staging->pixels), staging->pitch / 4);
    SDL_Rect to = area;
    SDL_BlitSurface(staging, nullptr, surface, &to);
    SDL_FreeSurface(staging);
  }
  if (redraw_)
    SDL_UpdateWindowSurface(window_);
  else
    SDL_UpdateWindowSurfaceRects(window_, &area, 1);
  redraw_ = false;
}

// --- events ---------------------------------------------------------------------------------

bool SdlWindow::TakeEvents() {
  if (window_ == nullptr) return false;
  bool input = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) input = TakeEvent(event) || input;
  return input;
}

ModePoint SdlWindow::MousePixel(int window_x, int window_y) const {
  return ModePixelAt(fit_, width_, height_, window_x, window_y);
}

bool SdlWindow::TakeEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      if (const KeyCode key = KeyFromSdl(event.key.keysym.sym, event.key.keysym.mod)) {
        typed_.push_back(key);
        return true;
      }
      return false;
    case SDL_TEXTINPUT: {
      const std::string_view text(event.text.text);
      for (std::size_t i = 0; i < text.size();)
        if (const auto key = keymap::KeyFromCharacter(base::DecodeUtf8(text, i))) typed_.push_back(*key);
      return true;
    }
    case SDL_MOUSEMOTION: {
      const ModePoint at = MousePixel(event.motion.x, event.motion.y);
      mouse_.SetPosition(at.x, at.y);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                         : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                   : -1;
      if (button < 0) return false;
      const ModePoint at = MousePixel(event.button.x, event.button.y);
      if (event.type == SDL_MOUSEBUTTONDOWN)
        mouse_.PressAt(button, at.x, at.y);
      else
        mouse_.ReleaseAt(button, at.x, at.y);
      return true;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        redraw_ = true;
      return false;
    case SDL_QUIT:
      close_requested_ = true;
      return true;
    default:
      return false;
  }
}

// --- keyboard -------------------------------------------------------------------------------

bool SdlWindow::KeyWaiting() {
  Pump();
  return !typed_.empty() || close_requested_;
}

// The keys typed before the window was closed come first.
KeyCode SdlWindow::ReadKey() {
  if (typed_.empty()) {
    if (!close_requested_) return 0;
    close_requested_ = false;
    return KEY_ESC;
  }
  const KeyCode key = typed_.front();
  typed_.pop_front();
  return key;
}

std::uint8_t SdlWindow::ShiftState() {
  return window_ == nullptr ? 0 : ShiftStateFromSdl(static_cast<std::uint16_t>(SDL_GetModState()));
}

void SdlWindow::FlushKeys() {
  TakeEvents();
  typed_.clear();
}

// --- mouse ----------------------------------------------------------------------------------

bool SdlWindow::MouseReset(int& button_count) {
  if (window_ == nullptr) return false;
  mouse_ = MouseDriverState{};
  button_count = kMouseButtons;
  MouseHideCursor();
  return true;
}

void SdlWindow::MouseShowCursor() { SDL_ShowCursor(SDL_ENABLE); }

void SdlWindow::MouseHideCursor() { SDL_ShowCursor(SDL_DISABLE); }

void SdlWindow::MouseSetPosition(int x, int y) {
  mouse_.SetPosition(x, y);
  if (window_ == nullptr) return;
  const ModePoint at = WindowPointOf(fit_, x, y);
  SDL_WarpMouseInWindow(window_, at.x, at.y);
}

void SdlWindow::SetPointerShape(const PointerShape& shape) {
  const SdlCursorBits bits = CursorBitsFor(shape);
  FreeCursor();
  cursor_ = SDL_CreateCursor(bits.data.data(), bits.mask.data(), 16, 16, shape.hot_x, shape.hot_y);
  if (cursor_ != nullptr) SDL_SetCursor(cursor_);
}

void SdlWindow::FreeCursor() {
  if (cursor_ == nullptr) return;
  SDL_FreeCursor(cursor_);
  cursor_ = nullptr;
}

}  // namespace platform
