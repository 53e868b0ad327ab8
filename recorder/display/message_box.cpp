// The modal message box: up to three centred lines and up to three buttons, chosen by a click, a
// hot key or Enter for the default button.
#include <array>
#include <optional>

#include "graphics/primitives.h"
#include "plotkit/graphics_layer.h"
#include "recorder/display/widgets.h"
#include "textkit/input.h"

namespace recorder {

namespace {

// The full size with the shadow: the panel itself ends at x + 230 and y + 90, and the remaining 10
// units hold the shadow.
constexpr int kBoxWidth = 240;
constexpr int kBoxHeight = 100;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonRow = 68;
// The opening squares are shown in a few steps, so that the box visibly grows out of its middle.
constexpr int kSquaresPerStep = 4;

// Only the first `count` entries of `buttons` are filled in.
struct Layout {
  std::array<Button, 3> buttons{};
  int count = 0;
};

// Counts the labels that are not empty and takes that many from the front, so an empty label must
// not stand before a used one.
Layout LayOut(int x, int y, const std::array<std::string_view, 3>& labels) {
  Layout layout;
  for (const auto label : labels) layout.count += label.empty() ? 0 : 1;
  for (int i = 0; i < layout.count; ++i) {
    // Three buttons start at x + 10, x + 90 and x + 170, two at x + 30 and x + 150, and a single
    // one at x + 95, which centres its width of 50 in the 240 of the box.
    const int column = layout.count == 3 ? x + 10 + 80 * i : layout.count == 2 ? x + 30 + 120 * i : x + 95;
    const auto label = labels[static_cast<std::size_t>(i)];
    layout.buttons[static_cast<std::size_t>(i)] = Button{kButtonUp,
                                                         0,
                                                         static_cast<std::int16_t>(column),
                                                         static_cast<std::int16_t>(y + kButtonRow),
                                                         kButtonWidth,
                                                         kButtonHeight,
                                                         label,
                                                         FirstLetterHotkey(label)};
  }
  return layout;
}

// A default beyond the buttons there are takes none.
std::optional<int> AmongTheButtons(std::optional<int> index, const Layout& layout) {
  if (index && *index >= 0 && *index < layout.count) return index;
  return std::nullopt;
}

// Draws 48 nested frames around the point (x + 119, y + 49), the first 2 units wide and the last
// 96, from (x + 71, y + 1) to (x + 167, y + 97). They stay inside the kept area, and DrawBox
// paints over them. A Present after every fourth makes 12 visible steps.
void OpeningSquares(int x, int y, std::uint8_t colour) {
  int step = 0;
  for (int cx = x + 118, cy = y + 48, k = 1; cy > y; --cx, --cy, ++k) {
    graphics::FrameRect(plotkit::Screen(), plotkit::PixelRect(cx, cy, cx + 2 * k, cy + 2 * k), colour);
    if (++step % kSquaresPerStep == 0) plotkit::Graphics().display.Present();
  }
}

void DrawBox(int x, int y, std::uint8_t colour, const std::array<std::string_view, 3>& lines) {
  const std::uint8_t white = plotkit::LookColour(plotkit::kWhite);
  graphics::FillRect(plotkit::Screen(), plotkit::PixelRect(x, y, x + 230, y + 90), colour);
  graphics::FrameRect(plotkit::Screen(), plotkit::PixelRect(x, y, x + 230, y + 90), white);
  // Runs the full box width, past the panel's edge at x + 230; the shadow strip filled next covers
  // the surplus, so the line has to come first.
  plotkit::VirtualLine(x, y + 60, x + kBoxWidth, y + 60, white);
  graphics::FillRect(plotkit::Screen(), plotkit::PixelRect(x + 231, y + 7, x + kBoxWidth, y + kBoxHeight),
                     plotkit::kBlack);
  graphics::FillRect(plotkit::Screen(), plotkit::PixelRect(x + 7, y + 91, x + kBoxWidth, y + kBoxHeight),
                     plotkit::kBlack);
  graphics::FrameRect(plotkit::Screen(), plotkit::PixelRect(x, y, x + 230, y + 90), white);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    const int length = static_cast<int>(lines[i].size());
    // The lines start at y + 15, y + 30 and y + 45, above the dividing line at y + 60. An empty
    // line keeps its place, so the others do not move up.
    plotkit::GText(false, plotkit::kWhite, x + (kBoxWidth - plotkit::kCharWidth * length) / 2,
                   y + 15 + 15 * static_cast<int>(i), lines[i]);
  }
}

// Compares in pixels, with the virtual edges scaled first; a click exactly on an edge does not
// count.
bool Hit(const Button& b, int px, int py) {
  return plotkit::ScaleX(b.x) < px && px < plotkit::ScaleX(b.x + kButtonWidth) && plotkit::ScaleY(b.y) < py &&
         py < plotkit::ScaleY(b.y + 15);
}

// Only a key code below 256 is a character: an extended key (256 + scan code) never matches a letter.
bool IsHotkey(const Button& b, std::uint16_t key) {
  if (key >= 256 || b.hotkey == 0) return false;
  // Indexing is within bounds because LayOut takes the position from FirstLetterHotkey, which
  // points into the same label.
  const auto letter = static_cast<std::uint8_t>(b.label[b.hotkey - 1]);
  return textkit::UpperChar(static_cast<std::uint8_t>(key)) == textkit::UpperChar(letter);
}

// Gives the button an event chooses, or nothing when the event is no answer. Buttons are tried
// from the left, so when two share a hot key the first wins.
std::optional<int> Choice(const textkit::Event& event, const Layout& layout,
                          std::optional<int> default_index) {
  for (int i = 0; i < layout.count; ++i) {
    const Button& b = layout.buttons[static_cast<std::size_t>(i)];
    if (event.code == textkit::EV_LEFT_DOWN && Hit(b, event.x, event.y)) return i;
    if (event.code == textkit::EV_KEY && IsHotkey(b, event.key)) return i;
  }
  // Without a default this is empty, and AwaitChoice goes on waiting.
  if (event.code == textkit::EV_KEY && event.key == textkit::KEY_ENTER) return default_index;
  return std::nullopt;
}

// Returns only on a choice, so the box needs at least one label; with no buttons nothing could end
// the loop.
int AwaitChoice(const Layout& layout, std::optional<int> default_index) {
  while (true) {
    textkit::Event event;
    textkit::EventRead(event);
    if (event.code == textkit::EV_NONE) {
      textkit::EventIdle();
      continue;
    }
    if (auto choice = Choice(event, layout, default_index)) return *choice;
  }
}

}  // namespace

// For " OK" the first non-blank is at index 1, which gives position 2; an empty or blank label
// gives 0, which IsHotkey never matches.
std::uint8_t FirstLetterHotkey(std::string_view label) {
  const auto at = label.find_first_not_of(' ');
  return at == std::string_view::npos ? 0 : static_cast<std::uint8_t>(at + 1);
}

// Keeps the screen under the box in a local image, not in the slot of SaveArea, so it can open
// over such a pop-up without losing that one's background. Without graphics it returns 0 at once,
// the same value as for the first button.
int MessageBox(const MessageBoxDescription& box) {
  if (!plotkit::EnsureGraphics()) return 0;
  textkit::MouseHide();
  const int x = box.x, y = box.y;
  const std::uint8_t colour = plotkit::TwoColourLook() ? plotkit::kBlack : box.colour;
  const Layout layout = LayOut(x, y, box.labels);
  const std::optional<int> default_index = AmongTheButtons(box.default_index, layout);
  // Must be taken before the opening squares are drawn, or they would come back with the old
  // screen.
  const graphics::Image behind = KeepScreenUnder(x, y, x + kBoxWidth, y + kBoxHeight);

  OpeningSquares(x, y, colour);
  DrawBox(x, y, colour, box.lines);
  for (int i = 0; i < layout.count; ++i) GButton(layout.buttons[static_cast<std::size_t>(i)]);
  if (default_index) {
    const Button& d = layout.buttons[static_cast<std::size_t>(*default_index)];
    // One unit outside the button's rim of 3: the face of 50 x 14 gives x + 54 and y + 18.
    graphics::FrameRect(plotkit::Screen(), plotkit::PixelRect(d.x - 4, d.y - 4, d.x + 54, d.y + 18),
                        plotkit::TwoColourLook() ? plotkit::kLightGrey : plotkit::kBlack);
  }
  textkit::MouseShow();

  const int choice = AwaitChoice(layout, default_index);
  textkit::MouseHide();
  PutScreenBack(behind, x, y);
  textkit::MouseShow();
  return choice;
}

}  // namespace recorder
