#pragma once
// The graphics layer the curves are drawn on: the best graphics mode the display offers, its raster
// font, and a device-independent drawing space of 640 x 350 units scaled to the mode's pixels. One
// session holds the layer's state for one run (or one test); the operations work on the active
// session.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "graphics/framebuffer.h"
#include "graphics/image.h"
#include "graphics/psf_font.h"
#include "platform/window/font_source.h"
#include "platform/window/graphics_display.h"

namespace plotkit {

// Where the layer's messages go (the terminal the recorder was started from).
using TextOut = std::function<void(std::string_view text)>;

// Display classes, the result of GraphicsInit.
inline constexpr std::uint8_t kClassNone = 0;
inline constexpr std::uint8_t kClassHercules = 1;  // 720 x 348 monochrome
inline constexpr std::uint8_t kClassCga = 2;       // 640 x 200, 2 colours
inline constexpr std::uint8_t kClassEga = 3;       // 640 x 350, 16 colours
inline constexpr std::uint8_t kClassVga = 4;       // 640 x 480, 16 colours

inline constexpr int kVirtualWidth = 640;
inline constexpr int kVirtualHeight = 350;

// Colours of the standard 16-colour palette that the widgets name.
inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kBlue = 1;
inline constexpr std::uint8_t kRed = 4;
inline constexpr std::uint8_t kLightGrey = 7;
inline constexpr std::uint8_t kDarkGrey = 8;
inline constexpr std::uint8_t kYellow = 14;
inline constexpr std::uint8_t kWhite = 15;

struct GraphicsState {
  GraphicsState(platform::GraphicsDisplay& display_backend, platform::FontSource& font_source,
                TextOut text_out);

  platform::GraphicsDisplay& display;
  platform::FontSource& fonts;
  TextOut out;
  bool initialised = false;
  std::uint8_t display_class = kClassNone;
  bool black_and_white = false;  // the recorder's b setting
  std::uint8_t colour = kWhite;  // the current drawing colour
  std::optional<graphics::Framebuffer> screen;
  platform::Palette16 palette{};
  std::optional<graphics::PsfFont> font;
  int advance = 8;                            // pixels per character: 8 virtual units
  std::optional<graphics::Image> saved_area;  // SaveArea's one buffer
  // The most memory one kept image may take, as the PC's free memory bounded it; tests lower it to
  // see the program end when memory runs out.
  std::size_t image_memory_limit = SIZE_MAX;
};

class GraphicsSession {
 public:
  GraphicsSession(platform::GraphicsDisplay& display, platform::FontSource& fonts, TextOut out);
  ~GraphicsSession();
  GraphicsSession(const GraphicsSession&) = delete;
  GraphicsSession& operator=(const GraphicsSession&) = delete;

 private:
  GraphicsState state_;
};

// The active session's state.
GraphicsState& Graphics();

// Sets the mode and the font; gives the display class, 0 on failure (with its message).
std::uint8_t GraphicsInit();
std::uint8_t DisplayClass();
void SetBlackAndWhite(bool on);
// Black and light grey only: a one-bit display, or black-and-white asked for.
bool TwoColourLook();
// The colour as the current look shows it: white is light grey in the two-colour look.
std::uint8_t LookColour(std::uint8_t colour);

std::uint8_t GetColour();
void SetColour(std::uint8_t colour);

// Virtual unit to pixel: the ratio first, then the product, truncated toward zero.
int ScaleX(int x);
int ScaleY(int y);
// The pixel rectangle of the virtual corners (x0, y0) and (x1, y1).
graphics::Rect PixelRect(int x0, int y0, int x1, int y1);

// A solid line between two virtual points.
void VirtualLine(int x0, int y0, int x1, int y1, std::uint8_t colour);

// The framebuffer of the current mode; only valid once GraphicsInit succeeded.
graphics::Framebuffer& Screen();
// Runs GraphicsInit when it has not succeeded yet; whether there is a screen to draw on.
bool EnsureGraphics();

}  // namespace plotkit
