#pragma once
// The recorder's main loop without a window: the headless display in one mode, the window's keys
// and clicks from a script, the fake clock, and the line to the simulated controller, which
// answers every curve request with a given frame. What the PC sends on the line is kept.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/testing/fake_clock.h"
#include "platform/testing/loopback_serial_port.h"
#include "platform/testing/memory_terminal.h"
#include "platform/window/console_fonts.h"
#include "platform/window/headless_graphics_display.h"
#include "plotkit/graphics_layer.h"
#include "recorder/main_loop.h"
#include "recorder/texts.h"
#include "serial/uart.h"
#include "sim/engine.h"
#include "textkit/kit.h"

namespace recorder::testing {

// The simulated controller with every byte the PC sent to it noted down.
class TappedController final : public platform::SerialPeer {
 public:
  explicit TappedController(const sim::Options& options) : engine_(options) {}
  void Receive(std::uint8_t byte, std::uint64_t now_ms) override {
    sent.push_back(byte);
    engine_.Receive(byte, now_ms);
  }
  std::size_t Transmit(std::span<std::uint8_t> into, std::uint64_t now_ms) override {
    return engine_.Transmit(into, now_ms);
  }
  std::vector<std::uint8_t> sent;

 private:
  sim::Engine engine_;
};

inline sim::Options ControllerFor(const RecorderProfile& profile, std::vector<std::uint8_t> frame,
                                  std::vector<sim::Fault> faults) {
  sim::Options options;
  options.address_char = profile.address_char;
  options.curve_frame = std::move(frame);
  options.faults = std::move(faults);
  return options;
}

// What the PC sent after the QTAM build's ramp read at the start: the address, 'r', 'R', the 47
// characters of version and record echoed, its check byte and EOT. A line that does not begin with
// that read is given whole.
inline std::vector<std::uint8_t> AfterRampRead(const std::vector<std::uint8_t>& sent) {
  constexpr std::size_t kRampRead = 3 + 47 + 2;
  const bool read = sent.size() >= kRampRead && sent[1] == 'r' && sent[2] == 'R' && sent[kRampRead - 1] == 0x04;
  EXPECT_TRUE(read) << "no ramp read at the start";
  return read ? std::vector<std::uint8_t>(sent.begin() + kRampRead, sent.end()) : sent;
}

// One snapshot of the screen as the loop left it at a point of the script.
struct Picture {
  std::vector<std::uint8_t> pixels;
  platform::Palette16 palette{};
  int width = 0, height = 0;
};

class LoopRig {
 public:
  LoopRig(const RecorderProfile& profile, platform::ModeSize mode, char language = 'd',
          bool black_and_white = false, std::vector<std::uint8_t> frame = {},
          std::vector<sim::Fault> faults = {})
      : controller(ControllerFor(profile, std::move(frame), std::move(faults))),
        display({mode}),
        profile_(profile),
        language_(language),
        black_and_white_(black_and_white),
        mode_(mode),
        port_(&controller, clock),
        uart_(port_, clock, serial::kRecorderReceiveCapacity, 40),
        kit_(input, clock) {
    clock.set_wait_budget_ms(600'000);
    serial::UartOpen(1, 9600, 'e', 8, 1);
    serial::UartSetTimeout(40);
  }
  ~LoopRig() { LanguageSelect('d'); }

  // Runs the loop to its end; the setup may be adjusted first.
  int Run(const std::function<void(MainLoopSetup&)>& adjust = {}) {
    plotkit::GraphicsSession session(display, fonts_, [this](std::string_view text) { out += text; });
    plotkit::SetBlackAndWhite(black_and_white_);
    LanguageSelect(language_);
    MainLoopSetup setup{profile_, language_};
    if (adjust) adjust(setup);
    return MainLoop(setup);
  }

  // The line to another controller, with no copy kept of what the PC sends (runs of hours).
  void Reroute(platform::SerialPeer& peer) {
    port_.set_peer(&peer);
    port_.set_keep_written(false);
  }

  // The screen at this point of the script.
  void Snapshot(Picture& into) {
    input.PushAction([&into] {
      into.pixels.assign(plotkit::Screen().pixels().begin(), plotkit::Screen().pixels().end());
      into.palette = plotkit::Graphics().palette;
      into.width = plotkit::Screen().width();
      into.height = plotkit::Screen().height();
    });
  }
  // Keys typed one after the other, each once the program has finished with the one before: the
  // loop drops what was typed ahead while an action ran.
  void Type(std::initializer_list<platform::KeyCode> keys) {
    for (const platform::KeyCode key : keys) {
      input.PushKey(key);
      input.PushQuietPoll();
    }
  }
  // Anything to check while the loop runs.
  void At(std::function<void()> check) { input.PushAction(std::move(check)); }
  // The end: Esc and the confirmation's first button by its hot key.
  void End() {
    input.PushKey(platform::keys::KEY_ESC);
    input.PushAction(
        [this] { input.PushKey(static_cast<std::uint8_t>((*RecorderText().main)[MAIN_END_YES][0])); });
  }
  // A click at the virtual point; the scripted mouse moves by 8-pixel cells, so the point is
  // taken to the cell that holds its pixel.
  void Click(int vx, int vy) { input.PushClick(ScaleXFor(vx) / 8, ScaleYFor(vy) / 8); }

  platform::FakeClock clock;
  TappedController controller;
  platform::MemoryTerminal input;
  platform::HeadlessGraphicsDisplay display;
  std::string out;

 private:
  int ScaleXFor(int vx) const { return static_cast<int>(mode_.first / 640.0 * vx); }
  int ScaleYFor(int vy) const { return static_cast<int>(mode_.second / 350.0 * vy); }

  const RecorderProfile& profile_;
  char language_;
  bool black_and_white_;
  platform::ModeSize mode_;
  platform::LoopbackSerialPort port_;
  serial::UartSession uart_;
  textkit::KitSession kit_;
  platform::ConsoleFonts fonts_;
};

}  // namespace recorder::testing
