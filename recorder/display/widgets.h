#pragma once
// The recorder's widgets in the 640 x 350 virtual space: beside the plot kit's texts, boxes and
// panels, the three-dimensional soft-key buttons, pop-up areas that keep the screen behind them,
// the modal message box and the hand pointer. Each draws in the colour look of the display (two
// colours on a one-bit display or in black-and-white) and leaves the current drawing colour as it
// found it.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "graphics/image.h"
#include "plotkit/boxes.h"
#include "plotkit/graphics_layer.h"

namespace recorder {

// A soft key of the recorder's key tables and of the message box.
struct Button {
  std::uint8_t state = 0;     // 0 up (raised), 1 down (pressed)
  std::uint8_t inactive = 0;  // 1: the soft-key bar ignores it; drawing does not look at it
  std::int16_t x = 0;         // left edge of the face
  std::int16_t y = 0;         // top edge of the face
  std::uint16_t w = 0;        // width of the face
  std::int16_t h = 0;         // height of the face
  std::string_view label;     // CP437
  std::uint8_t hotkey = 0;    // 1-based position of the hot-key letter in the label; 0 none
};

inline constexpr std::uint8_t kButtonUp = 0;
inline constexpr std::uint8_t kButtonDown = 1;

void GButton(const Button& button);

// Keeps the screen under (x, y)-(x + w, y + h) and draws a pop-up panel there. One area is kept at
// a time: a second SaveArea replaces (and frees) the first.
void SaveArea(int x, int y, int w, int h, std::uint8_t colour);
// Puts the kept screen back with its top-left corner at (x, y) and frees it; nothing when none is kept.
void RestoreArea(int x, int y);

// What a message box shows, and where: its top-left corner (x, y) and its colour, three text lines
// (empty ones are skipped) and up to three button labels (empty labels last).
struct MessageBoxDescription {
  int x = 0;
  int y = 0;
  std::uint8_t colour = 0;
  std::array<std::string_view, 3> lines{};
  std::array<std::string_view, 3> labels{};
  // The button that Enter chooses, framed; none, or one beyond the buttons, leaves Enter unanswered.
  std::optional<int> default_index;  // 0-based
};

// A modal box; gives the 0-based index of the chosen button.
int MessageBox(const MessageBoxDescription& box);

// The 1-based position of a label's hot key: its first character that is not a blank; 0 for none.
std::uint8_t FirstLetterHotkey(std::string_view label);

void SetHandCursor();

// A copy of the screen under the virtual rectangle (x0, y0)-(x1, y1), to be put back later. When
// memory runs out the program ends: "KEIN SPEICHER MEHR VORHANDEN !!!", a key, status 1.
graphics::Image KeepScreenUnder(int x0, int y0, int x1, int y1);
// Puts a kept copy back with its top-left corner at virtual (x, y).
void PutScreenBack(const graphics::Image& image, int x, int y);

}  // namespace recorder
