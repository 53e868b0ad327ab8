/*
 * Brings up a graphics mode with its font and keeps the state that drawing code shares. A
 * GraphicsSession owns that state and publishes it through one file-level pointer, which
 * Graphics() hands to the other functions, so a session must exist before they are called.
 * GraphicsInit then picks a mode, loads the matching font and creates the framebuffer; until it
 * succeeds, Screen() has nothing to return and the scaling functions give 0.
 */
#include "plotkit/graphics_layer.h"

#include <array>
#include <cassert>
#include <string>
#include <utility>

#include "graphics/primitives.h"

namespace plotkit {

namespace {

// Points into the live GraphicsSession and owns nothing; null before the first session and again
// after one ends.
GraphicsState* active = nullptr;

struct ModeChoice {
  int width, height;
};
// Best first.
constexpr std::array<ModeChoice, 4> kModes{{{640, 480}, {640, 350}, {640, 200}, {720, 348}}};

struct ClassFont {
  std::uint8_t display_class;
  std::string_view file;
};

// Height decides first; 348 matches none of those tests, so the width of 720 picks out Hercules.
ClassFont ClassOfMode(int width, int height) {
  if (height > 350) return {kClassVga, "VGAFIX.FON"};
  if (height == 350) return {kClassEga, "EGAFIX.FON"};
  if (height == 200) return {kClassCga, "CGAFIX.FON"};
  if (width == 720) return {kClassHercules, "HERCULES.FON"};
  return {kClassNone, ""};
}

constexpr platform::Palette16 kStandardPalette{{{0x00, 0x00, 0x00},
                                                {0x00, 0x00, 0xAA},
                                                {0x00, 0xAA, 0x00},
                                                {0x00, 0xAA, 0xAA},
                                                {0xAA, 0x00, 0x00},
                                                {0xAA, 0x00, 0xAA},
                                                {0xAA, 0x55, 0x00},
                                                {0xAA, 0xAA, 0xAA},
                                                {0x55, 0x55, 0x55},
                                                {0x55, 0x55, 0xFF},
                                                {0x55, 0xFF, 0x55},
                                                {0x55, 0xFF, 0xFF},
                                                {0xFF, 0x55, 0x55},
                                                {0xFF, 0x55, 0xFF},
                                                {0xFF, 0xFF, 0x55},
                                                {0xFF, 0xFF, 0xFF}}};

// A one-bit pixel that is on shows light grey, as the two-colour look draws it.
platform::Palette16 OneBitPalette() {
  platform::Palette16 palette;
  palette.fill(kStandardPalette[kLightGrey]);
  palette[0] = kStandardPalette[kBlack];
  return palette;
}

// The font of the class, or nothing after telling why.
std::optional<graphics::PsfFont> LoadFont(GraphicsState& g, const ClassFont& cls) {
  const auto bytes = g.fonts.Read(cls.file);
  if (!bytes) {
    if (cls.display_class == kClassHercules) g.out("FEHLER BEI REGISTERFONTS\n");
    g.out(bytes.error() + "\n");
    return std::nullopt;
  }
  auto font = graphics::PsfFont::Parse(*bytes);
  if (!font) {
    g.out(std::string(cls.file) + ": " + font.error() + "\n");
    return std::nullopt;
  }
  return std::move(*font);
}

}  // namespace

// Display and font source are kept as references, so both must outlive the state.
GraphicsState::GraphicsState(platform::GraphicsDisplay& display_backend, platform::FontSource& font_source,
                             TextOut text_out)
    : display(display_backend), fonts(font_source), out(std::move(text_out)) {}

GraphicsSession::GraphicsSession(platform::GraphicsDisplay& display, platform::FontSource& fonts, TextOut out)
    : state_(display, fonts, std::move(out)) {
  assert(active == nullptr && "one graphics session at a time");
  active = &state_;
}

GraphicsSession::~GraphicsSession() { active = nullptr; }

GraphicsState& Graphics() {
  assert(active != nullptr && "no graphics session");
  return *active;
}

// Does its work once: after a success, later calls return the stored class. After a failure
// initialised stays false, so the next call tries everything again and reports again.
std::uint8_t GraphicsInit() {
  GraphicsState& g = Graphics();
  if (g.initialised) return g.display_class;
  g.display_class = kClassNone;
  const ModeChoice* mode = nullptr;
  for (const ModeChoice& m : kModes) {
    if (g.display.SetMode(m.width, m.height)) {
      mode = &m;
      break;
    }
  }
  if (mode == nullptr) {
    g.out("\nFEHLER BEI SETVIDEOMODE\n");
    return kClassNone;
  }
  const ClassFont cls = ClassOfMode(mode->width, mode->height);
  // The font comes before the framebuffer, so a failed load leaves screen empty.
  g.font = LoadFont(g, cls);
  if (!g.font) {
    // Back to the terminal, where the message and the program's own failure report can be read.
    g.display.RestoreTextMode();
    return kClassNone;
  }
  // Hercules and CGA number below EGA, which makes them the one-bit classes.
  const bool one_bit = cls.display_class < kClassEga;
  g.screen.emplace(mode->width, mode->height,
                   one_bit ? graphics::PixelDepth::kOneBit : graphics::PixelDepth::kFourBits);
  g.palette = one_bit ? OneBitPalette() : kStandardPalette;
  // ScaleX reads the width of g.screen, so this must follow the emplace; with no screen it would
  // give 0. A mode 640 pixels wide gives 8, the one with 720 gives 9.
  g.advance = ScaleX(8);
  g.display.AttachFramebuffer(g.screen->pixels(), g.palette);
  g.display_class = cls.display_class;
  g.initialised = true;
  return g.display_class;
}

std::uint8_t DisplayClass() { return Graphics().display_class; }

void SetBlackAndWhite(bool on) { Graphics().black_and_white = on; }

// Also true before GraphicsInit has succeeded, since kClassNone is below kClassEga.
bool TwoColourLook() {
  const GraphicsState& g = Graphics();
  return g.display_class < kClassEga || g.black_and_white;
}

std::uint8_t LookColour(std::uint8_t colour) {
  return TwoColourLook() && colour == kWhite ? kLightGrey : colour;
}

std::uint8_t GetColour() { return Graphics().colour; }
void SetColour(std::uint8_t colour) { Graphics().colour = colour; }

// With 720 pixels the ratio is 1.125, so x = 100 gives 112.5 and becomes 112.
int ScaleX(int x) {
  const GraphicsState& g = Graphics();
  const int width = g.screen ? g.screen->width() : 0;
  return graphics::ToPixel(width / static_cast<double>(kVirtualWidth) * x);
}

int ScaleY(int y) {
  const GraphicsState& g = Graphics();
  const int height = g.screen ? g.screen->height() : 0;
  return graphics::ToPixel(height / static_cast<double>(kVirtualHeight) * y);
}

// Scales the corners, not a width and height, so rectangles that share a virtual edge share its
// pixel too.
graphics::Rect PixelRect(int x0, int y0, int x1, int y1) {
  return {ScaleX(x0), ScaleY(y0), ScaleX(x1), ScaleY(y1)};
}

void VirtualLine(int x0, int y0, int x1, int y1, std::uint8_t colour) {
  graphics::DrawLine(Screen(), ScaleX(x0), ScaleY(y0), ScaleX(x1), ScaleY(y1), colour);
}

graphics::Framebuffer& Screen() {
  GraphicsState& g = Graphics();
  assert(g.screen && "no graphics mode");
  return *g.screen;
}

// Can be called ahead of each drawing: once initialised, it returns without touching the display.
bool EnsureGraphics() { return Graphics().initialised || GraphicsInit() != kClassNone; }

}  // namespace plotkit
