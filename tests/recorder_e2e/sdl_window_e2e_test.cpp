// The SDL window on a private X server: its size, what it shows, and keys, clicks and pointer
// moves as a user makes them with xdotool.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/window/sdl_window.h"
#include "tests/recorder_e2e/frame_compare.h"
#include "tests/recorder_e2e/x_session.h"
#include "tests/scratch_folder.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// Runs an SdlWindow against a real X server and checks both directions: framebuffer pixels out to
// screenshots, and xdotool keys, clicks and pointer moves back in through the window's own calls.
// The suite shares one server, while each test gets its own window, framebuffer and scratch
// folder. Nothing reaches the window unless it is pumped, so the tests act with xdotool, pump, and
// then look. Expected pictures and colours come from this palette, at two window pixels per mode
// pixel.
constexpr Palette16 kTestPalette{{{0, 0, 0},
                                  {0, 0, 170},
                                  {0, 170, 0},
                                  {0, 170, 170},
                                  {170, 0, 0},
                                  {170, 0, 170},
                                  {170, 85, 0},
                                  {170, 170, 170},
                                  {85, 85, 85},
                                  {85, 85, 255},
                                  {85, 255, 85},
                                  {85, 255, 255},
                                  {255, 85, 85},
                                  {255, 85, 255},
                                  {255, 255, 85},
                                  {255, 255, 255}}};

class SdlWindowOnX : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // DISPLAY has to be set before a window is opened, because SDL takes the X server from it.
    // When the server did not start, DISPLAY stays as it was and SetUp fails each test before it
    // opens a window.
    server_ = new e2e::XServer();
    if (!server_->display().empty()) setenv("DISPLAY", server_->display().c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  // A window of 640 x 480 showing stripes of all 16 colours crossed by a diagonal.
  void SetUp() override {
    ASSERT_FALSE(server_->display().empty())
        << "Xvfb did not start: the window tests need it (scripts/setup.sh)";
    frame_.resize(640 * 480);
    // 640 / 40 gives stripes 0 to 15, so each palette entry appears once across a row. The white
    // diagonal makes rows differ, so a vertical shift shows up too.
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x)
        frame_[static_cast<std::size_t>(y * 640 + x)] =
            static_cast<std::uint8_t>(x == y ? 15 : (x / 40) % 16);
    window_ = std::make_unique<SdlWindow>("sdl window e2e");
    ASSERT_TRUE(window_->SetMode(640, 480))
        << "SDL could not open a window on " << server_->display() << ": " << window_->error();
    // The window goes on reading frame_ after this call, as a test that later writes to the vector
    // relies on. So frame_ must not be resized from here on, and it is declared before window_ so
    // that it is destroyed after it.
    window_->AttachFramebuffer(frame_, kTestPalette);
    window_->Present();
    id_ = server_->WaitForWindow("sdl window e2e", 5s);
    ASSERT_FALSE(id_.empty()) << "the window did not appear on the X server";
    PumpFor(200ms);  // mapped and exposed: shown
  }

  // Lets the window take in its events for a while, as the program's waits do.
  void PumpFor(std::chrono::milliseconds span) {
    const auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) {
      window_->Pump();
      std::this_thread::sleep_for(5ms);
    }
  }

  // Pumps until the condition holds, for at most five seconds.
  template <typename Condition>
  bool PumpUntil(Condition condition) {
    // The condition is tested before the deadline and again after each pump, so it may run many
    // times. Callers use that to collect events inside it.
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > until) return false;
      window_->Pump();
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }

  std::string Xdotool(std::vector<std::string> words) {
    words.insert(words.begin(), "xdotool");
    return server_->Tool(words);
  }

  static e2e::XServer* server_;
  std::vector<std::uint8_t> frame_;
  std::unique_ptr<SdlWindow> window_;
  std::string id_;
  testing_support::ScratchFolder dir_;  // each test's own: the tests run side by side
};

e2e::XServer* SdlWindowOnX::server_ = nullptr;

TEST_F(SdlWindowOnX, OpensAtTheModeSizeScaledAndShowsTheFramebufferExactly) {
  const auto geometry = server_->WindowGeometry(id_);
  EXPECT_EQ(geometry.width, 1280);
  EXPECT_EQ(geometry.height, 960);
  const auto shot = server_->Screenshot(id_, dir_.path() / "shot.rgb");
  const auto expected = e2e::ExpectedWindow(frame_, 640, 480, kTestPalette, 2);
  EXPECT_EQ(e2e::CompareWindow(shot, expected, 1280, 960, "sdl_window_e2e"), "");

  // A change of the framebuffer shows at the next pump, without anyone asking.
  frame_[0] = 12;
  // Pixel (0, 0) lies on the diagonal and was white, 255, 255, 255. Colour 12 is 255, 85, 85, so
  // the green byte is the one that proves the change.
  PumpFor(100ms);
  const auto changed = server_->Screenshot(id_, dir_.path() / "shot.rgb");
  ASSERT_GE(changed.size(), 3u);
  EXPECT_EQ(changed[0], 255);
  EXPECT_EQ(changed[1], 85);
}

TEST_F(SdlWindowOnX, KeysArriveAsTheKeyboardBiosCodes) {
  Xdotool({"windowfocus", "--sync", id_});
  Xdotool({"key", "F1", "a", "Return", "Delete", "shift+Tab", "ctrl+F1", "Escape", "2"});
  std::vector<KeyCode> keys;
  // Each round drains the waiting keys into the list, so keys that arrive spread over several
  // pumps still end up in the order they were typed.
  ASSERT_TRUE(PumpUntil([&] {
    while (window_->KeyWaiting()) keys.push_back(window_->ReadKey());
    return keys.size() >= 8;
  })) << keys.size()
      << " keys came";
  EXPECT_EQ(keys, (std::vector<KeyCode>{KEY_F1, 'a', KEY_ENTER, 256 + 0x53, KEY_SHIFT_TAB, KEY_CTRL_F1,
                                        KEY_ESC, '2'}));
}

TEST_F(SdlWindowOnX, AClickArrivesAtItsModePixelWithThePressCounted) {
  int button_count = 0;
  ASSERT_TRUE(window_->MouseReset(button_count));
  // Odd coordinates hit the second window pixel of a doubled square: 201 / 2 = 100 and 101 / 2 =
  // 50 in whole numbers.
  Xdotool({"mousemove", "--window", id_, "201", "101"});
  Xdotool({"click", "1"});
  MousePressInfo press;
  ASSERT_TRUE(PumpUntil([&] {
    press = window_->MousePress(0);
    return press.count > 0;
  }));
  EXPECT_EQ(press.count, 1);
  EXPECT_EQ(press.x, 100);
  EXPECT_EQ(press.y, 50);
  ASSERT_TRUE(PumpUntil([&] { return window_->MouseStatus().buttons == 0; })) << "the release came too";
  EXPECT_EQ(window_->MousePress(1).count, 0) << "no right press";
}

TEST_F(SdlWindowOnX, APointerMoveOfTheProgramPutsThePointerOnThatModePixel) {
  window_->MouseSetPosition(300, 200);
  PumpFor(100ms);
  const auto geometry = server_->WindowGeometry(id_);
  const std::string location = Xdotool({"getmouselocation", "--shell"});
  // Picks a number out of the tool's NAME=value lines; stoi stops at the line's end, and a missing
  // name gives -1.
  const auto field = [&](const std::string& name) {
    const auto at = location.find(name + "=");
    return at == std::string::npos ? -1 : std::stoi(location.substr(at + name.size() + 1));
  };
  // The tool reports screen coordinates, so the window's origin is taken off. Mode pixel 300
  // covers window pixels 600 and 601, and the pointer is expected on the second; likewise 401 for
  // row 200.
  EXPECT_EQ(field("X") - geometry.x, 601);
  EXPECT_EQ(field("Y") - geometry.y, 401);
  EXPECT_EQ(window_->MouseStatus().x, 300);
  EXPECT_EQ(window_->MouseStatus().y, 200);
}

TEST_F(SdlWindowOnX, AResizedWindowKeepsAWholeScaleCentredOnBlack) {
  Xdotool({"windowsize", id_, "1400", "1000"});  // still within the screen, where X can take a picture of it
  ASSERT_TRUE(PumpUntil([&] { return server_->WindowGeometry(id_).width == 1400; }));
  PumpFor(200ms);
  const auto fit = window_->fit();
  // 1400 / 640 and 1000 / 480 both round down to 2, a picture of 1280 x 960. The rest is split
  // evenly: (1400 - 1280) / 2 = 60 and (1000 - 960) / 2 = 20.
  EXPECT_EQ(fit.scale, 2);
  EXPECT_EQ(fit.left, 60);
  EXPECT_EQ(fit.top, 20);
  const auto shot = server_->Screenshot(id_, dir_.path() / "shot.rgb");
  // Must hold before the lambda below indexes the shot, which it does without a bounds check.
  ASSERT_EQ(shot.size(), 1400u * 1000u * 3u);
  const auto pixel = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * 1400 + static_cast<std::size_t>(x)) * 3;
    return std::array<int, 3>{shot[i], shot[i + 1], shot[i + 2]};
  };
  EXPECT_EQ(pixel(59, 500), (std::array<int, 3>{0, 0, 0})) << "black beside the picture";
  EXPECT_EQ(pixel(60, 500), (std::array<int, 3>{0, 0, 0})) << "colour 0 in the first stripe";
  // Mode pixel (45, 10) is in stripe 45 / 40 = 1. The offsets 60 and 20 are the borders, and the
  // factor 2 is the scale.
  EXPECT_EQ(pixel(60 + 2 * 45, 20 + 2 * 10), (std::array<int, 3>{0, 0, 170}))
      << "colour 1 in the second stripe";
  EXPECT_EQ(pixel(60 + 2 * 10, 20 + 2 * 10), (std::array<int, 3>{255, 255, 255})) << "the diagonal";
  EXPECT_EQ(pixel(60 + 2 * 10, 19), (std::array<int, 3>{0, 0, 0})) << "black above the picture";
}

}  // namespace
}  // namespace platform
