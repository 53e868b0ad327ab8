#pragma once
// A fresh graphics layer for each test: a headless display that accepts the modes a test names,
// the system's console fonts, the messages collected in a string, and a kit session on a memory
// terminal and a fake clock for the events the message box reads.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/testing/fake_clock.h"
#include "platform/testing/memory_terminal.h"
#include "platform/window/console_fonts.h"
#include "platform/window/headless_graphics_display.h"
#include "plotkit/graphics_layer.h"
#include "recorder/display/widgets.h"
#include "textkit/input.h"
#include "textkit/kit.h"

namespace recorder::testing {

inline const platform::ModeSize kVga{640, 480};
inline const platform::ModeSize kEga{640, 350};
inline const platform::ModeSize kCga{640, 200};
inline const platform::ModeSize kHercules{720, 348};

class DisplayFixture : public ::testing::Test {
 protected:
  DisplayFixture() : kit_(terminal, clock) {}
  ~DisplayFixture() override { session_.reset(); }

  // A display offering these modes (none: no graphics at all), fonts from the system's folders
  // unless told otherwise. Mouse positions come in pixels, as the recorder sets them up.
  void Start(std::vector<platform::ModeSize> modes, std::optional<platform::ConsoleFonts> with_fonts = {}) {
    session_.reset();
    display.emplace(std::move(modes));
    fonts.emplace(with_fonts ? std::move(*with_fonts) : platform::ConsoleFonts());
    session_.emplace(*display, *fonts, [this](std::string_view text) { messages += text; });
    textkit::MouseReset();
    textkit::MouseTextCoordinates(0);
  }
  // Graphics started in one mode, in colour or black and white.
  void Graphic(platform::ModeSize mode, bool black_and_white = false) {
    Start({mode});
    ASSERT_NE(plotkit::GraphicsInit(), plotkit::kClassNone) << messages;
    plotkit::SetBlackAndWhite(black_and_white);
  }

  std::vector<std::uint8_t> Pixels() const {
    const auto p = plotkit::Screen().pixels();
    return {p.begin(), p.end()};
  }
  std::uint8_t PixelAt(int vx, int vy) const {
    return plotkit::Screen().GetPixel(plotkit::ScaleX(vx), plotkit::ScaleY(vy));
  }

  platform::MemoryTerminal terminal;
  platform::FakeClock clock;
  std::optional<platform::HeadlessGraphicsDisplay> display;
  std::optional<platform::ConsoleFonts> fonts;
  std::string messages;

 private:
  textkit::KitSession kit_;
  std::optional<plotkit::GraphicsSession> session_;
};

}  // namespace recorder::testing
