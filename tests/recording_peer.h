#pragma once
// Between a test's loopback line and its controller: passes the line on and notes each byte of the
// PC with the time it went out; a hook may act on each byte first (pull the line, say).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "platform/serial/serial_peer.h"

namespace testing_support {

class RecordingPeer final : public platform::SerialPeer {
 public:
  struct Sent {
    std::uint8_t byte;
    std::uint64_t ms;
  };
  void set_inner(platform::SerialPeer* inner) { inner_ = inner; }
  // Runs on each byte of the PC before the controller gets it.
  void OnSent(std::function<void(std::uint8_t)> hook) { on_sent_ = std::move(hook); }
  void Receive(std::uint8_t byte, std::uint64_t now_ms) override {
    sent_.push_back({byte, now_ms});
    if (on_sent_) on_sent_(byte);
    if (inner_ != nullptr) inner_->Receive(byte, now_ms);
  }
  std::size_t Transmit(std::span<std::uint8_t> into, std::uint64_t now_ms) override {
    return inner_ != nullptr ? inner_->Transmit(into, now_ms) : 0;
  }
  const std::vector<Sent>& sent() const { return sent_; }

 private:
  platform::SerialPeer* inner_ = nullptr;
  std::function<void(std::uint8_t)> on_sent_;
  std::vector<Sent> sent_;
};

}  // namespace testing_support
