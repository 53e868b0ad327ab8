#pragma once
// What the command tests share: a controller that plays a conversation turn by turn, and a recorder
// with its line, keyboard and mouse, and a 640 x 350 headless graphics screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/serial/serial_peer.h"
#include "platform/testing/memory_terminal.h"
#include "platform/window/console_fonts.h"
#include "platform/window/headless_graphics_display.h"
#include "plotkit/graphics_layer.h"
#include "recorder/acquisition/receive_texts.h"
#include "recorder/commands/command_link.h"
#include "tests/queued_peer.h"
#include "tests/recorder/acquisition/acquisition_fixture.h"
#include "textkit/input.h"
#include "textkit/kit.h"

namespace recorder::commands::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }
inline Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Plays a conversation: while the PC sends the byte a turn expects, the turn's answer goes out;
// from the first other byte on the controller stays silent. Bytes may also be put on the line by
// themselves.
class ConversationPeer final : public testing_support::QueuedPeer {
 public:
  struct Turn {
    std::uint8_t pc;
    Bytes answer;
  };

  void Expect(std::uint8_t pc, Bytes answer = {}) { turns_.push_back({pc, std::move(answer)}); }
  // The PC's byte comes back as its echo.
  void Echoed(const Bytes& bytes) {
    for (std::uint8_t b : bytes) Expect(b, {b});
  }
  void Inject(const Bytes& bytes) { pending_.insert(pending_.end(), bytes.begin(), bytes.end()); }

  void Receive(std::uint8_t byte, std::uint64_t) override {
    received_.push_back(byte);
    if (diverged_ || turns_.empty() || turns_.front().pc != byte) {
      diverged_ = true;
      return;
    }
    Inject(turns_.front().answer);
    turns_.pop_front();
  }
  const Bytes& received() const { return received_; }

 private:
  std::deque<Turn> turns_;
  Bytes received_;
  bool diverged_ = false;
};

// A peer that never answers.
class SilentPeer final : public platform::SerialPeer {
 public:
  void Receive(std::uint8_t byte, std::uint64_t) override { received.push_back(byte); }
  std::size_t Transmit(std::span<std::uint8_t>, std::uint64_t) override { return 0; }
  Bytes received;
};

// Everything the PC sends, on its way to the real peer.
class TappedPeer final : public platform::SerialPeer {
 public:
  explicit TappedPeer(platform::SerialPeer& peer) : peer_(peer) {}
  void Receive(std::uint8_t byte, std::uint64_t now_ms) override {
    sent.push_back(byte);
    peer_.Receive(byte, now_ms);
  }
  std::size_t Transmit(std::span<std::uint8_t> into, std::uint64_t now_ms) override {
    return peer_.Transmit(into, now_ms);
  }
  Bytes sent;

 private:
  platform::SerialPeer& peer_;
};

// The colours on the screen now.
inline std::set<std::uint8_t> ScreenColours() {
  const auto pixels = plotkit::Screen().pixels();
  return {pixels.begin(), pixels.end()};
}

// The recorder's line, input and screen for one test.
class RecorderRig {
 public:
  explicit RecorderRig(platform::SerialPeer& peer, char address = 'c')
      : line(peer),
        kit_(input, line.clock),
        display_({{640, 350}}),
        graphics_(display_, fonts_, [](std::string_view) {}),
        link{address, acquisition::kReceiveTextsGerman, feedback} {
    EXPECT_NE(plotkit::GraphicsInit(), plotkit::kClassNone);
    textkit::MouseReset();
    textkit::MouseTextCoordinates(0);
  }

  // The mouse in screen pixels.
  void Press(int x, int y) { input.PushMouseAt(1, x, y); }
  void Release(int x, int y) { input.PushMouseAt(0, x, y); }
  void Click(int x, int y) {
    Press(x, y);
    Release(x, y);
  }

  platform::MemoryTerminal input;
  acquisition::testing::LineRig line;
  acquisition::testing::RecordingFeedback feedback;

 private:
  textkit::KitSession kit_;
  platform::HeadlessGraphicsDisplay display_;
  platform::ConsoleFonts fonts_;
  plotkit::GraphicsSession graphics_;

 public:
  CommandLink link;
};

}  // namespace recorder::commands::testing
