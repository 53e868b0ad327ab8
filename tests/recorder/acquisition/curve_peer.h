#pragma once
// A controller on the loopback line that plays the recorder's exchanges from a script: the address
// echo (after stray bytes, or never), the answers to the link letters and to the curve request,
// and the curve frame: its header byte by byte, each after the PC's echo of the one before, then
// the rest in one burst. A frame that runs out leaves the line silent.
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "protocol/control.h"
#include "protocol/curve_frame.h"
#include "tests/queued_peer.h"

namespace recorder::acquisition::testing {

class CurvePeer final : public testing_support::QueuedPeer {
 public:
  CurvePeer(char address, std::vector<std::uint8_t> frame)
      : address_(static_cast<std::uint8_t>(address)), frame_(std::move(frame)) {}

  std::vector<std::uint8_t> before_echo;  // sent before the address echo
  bool echoes_address = true;
  // The answer to a letter after the address; a letter not listed gets none.
  std::map<std::uint8_t, std::uint8_t> answers{
      {protocol::LETTER_CURVE_REQUEST, protocol::LETTER_CURVE_ANSWER},
      {protocol::LETTER_LINK_START, protocol::LETTER_LINK_START},
      {protocol::LETTER_LINK_END, protocol::LETTER_LINK_END}};

  void Receive(std::uint8_t byte, std::uint64_t) override {
    received_.push_back(byte);
    switch (state_) {
      case State::Idle:
        if (byte != address_) return;
        Send(before_echo);
        if (echoes_address) Send({address_});
        state_ = State::Letter;
        return;
      case State::Letter:
        if (const auto it = answers.find(byte); it != answers.end()) Send({it->second});
        state_ = byte == protocol::LETTER_CURVE_REQUEST ? State::FrameStart : State::Idle;
        return;
      case State::FrameStart:
        state_ = byte == protocol::LETTER_CURVE_ANSWER && !frame_.empty() ? State::Header : State::Idle;
        echoes_.clear();
        if (state_ == State::Header) Send({frame_[0]});
        return;
      case State::Header:
        echoes_.push_back(byte);
        if (echoes_.size() < std::min(frame_.size(), protocol::CURVE_HEADER_SIZE))
          return Send({frame_[echoes_.size()]});
        // The last header byte is back: the samples follow in one burst.
        if (frame_.size() > protocol::CURVE_HEADER_SIZE)
          pending_.insert(pending_.end(), frame_.begin() + protocol::CURVE_HEADER_SIZE, frame_.end());
        state_ = State::Idle;
        return;
    }
  }

  // Bytes on the line before the PC's next exchange, as if left from an earlier one.
  void Inject(const std::vector<std::uint8_t>& bytes) { Send(bytes); }

  const std::vector<std::uint8_t>& received() const { return received_; }
  // What the PC sent back while the frame came.
  const std::vector<std::uint8_t>& echoes() const { return echoes_; }
  std::size_t pending() const { return pending_.size(); }

 private:
  enum class State { Idle, Letter, FrameStart, Header };

  void Send(const std::vector<std::uint8_t>& bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  }

  std::uint8_t address_;
  std::vector<std::uint8_t> frame_;
  State state_ = State::Idle;
  std::vector<std::uint8_t> received_;
  std::vector<std::uint8_t> echoes_;
};

}  // namespace recorder::acquisition::testing
