#pragma once
// Texts with an optional background box, framed boxes and panels with a drop shadow in the 640 x
// 350 virtual space: what a plot is drawn in and labelled with. Each draws in the colour look of the
// display (two colours on a one-bit display or in black-and-white) and leaves the current drawing
// colour as it found it.
#include <cstdint>
#include <string_view>

namespace plotkit {

// Virtual units per character, and the height of a text line.
inline constexpr int kCharWidth = 8;
inline constexpr int kLineHeight = 12;

void GText(bool inverse, std::uint8_t colour, int x, int y, std::string_view text);
// Filled rectangle (x, y)-(x + w, y + h) with a one-pixel frame.
void GBox(bool inverse, std::uint8_t fill, std::uint8_t frame, int x, int y, int w, int h);
// As GBox, with a drop shadow of depth s to the right and below on the 16-colour displays.
void GPanel(bool inverse, std::uint8_t fill, std::uint8_t frame, std::uint8_t shadow, int x, int y, int w,
            int h, int s);

}  // namespace plotkit
