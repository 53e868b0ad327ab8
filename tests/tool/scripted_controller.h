#pragma once
// A controller on the loopback line that plays a fixed part of the block transfer, with the
// faults a test asks for. It answers every byte the PC sends at once.
//
// Sending (the PC sends a block): each byte is echoed, unless the test gave that byte (counted from
// 0 at the address character) another answer or silence.
// Receiving (the PC asks for a block): the address is echoed, the request letter is answered with
// `request_answer`, and from then on every byte of the PC (its command letter, its echoes, its check
// byte) is answered with the next byte of `reply`: version, record, check byte, EOT. A reply that
// runs out leaves the line silent.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/testing/loopback_serial_port.h"
#include "protocol/bcc.h"
#include "tests/queued_peer.h"

namespace tool::testing {

inline constexpr std::uint8_t kEotByte = 0x04;

// The whole reply of a controller for a record: version, record, its check byte and EOT.
inline std::string ControllerReply(std::string_view version, std::string_view record) {
  std::string reply(version);
  reply += record;
  reply += static_cast<char>(protocol::Bcc(record));
  reply += static_cast<char>(kEotByte);
  return reply;
}

class ScriptedController final : public testing_support::QueuedPeer {
 public:
  // An echoing controller for sends.
  ScriptedController() = default;
  // A controller that answers a request with `answer` and then sends `reply` byte by byte.
  ScriptedController(char answer, std::string reply) : request_answer_(answer), reply_(std::move(reply)) {}

  // The byte at `index` is answered with `answer`, or not at all.
  void AnswerAt(std::size_t index, std::optional<std::uint8_t> answer) { overrides_[index] = answer; }
  // Runs on every byte from the PC, before it is answered, with the byte's index.
  void OnByte(std::function<void(std::size_t)> action) { on_byte_ = std::move(action); }

  void Receive(std::uint8_t byte, std::uint64_t) override {
    const std::size_t index = received_.size();
    received_.push_back(byte);
    if (on_byte_) on_byte_(index);
    if (const auto it = overrides_.find(index); it != overrides_.end()) {
      if (it->second) pending_.push_back(*it->second);
      return;
    }
    if (!request_answer_ || index == 0) {
      pending_.push_back(byte);
    } else if (index == 1) {
      pending_.push_back(static_cast<std::uint8_t>(*request_answer_));
    } else if (next_reply_ < reply_.size()) {
      pending_.push_back(static_cast<std::uint8_t>(reply_[next_reply_++]));
    }
  }


  // Everything the PC sent, in order.
  const std::vector<std::uint8_t>& received() const { return received_; }
  std::string received_text() const { return {received_.begin(), received_.end()}; }

 private:
  std::optional<char> request_answer_;
  std::string reply_;
  std::size_t next_reply_ = 0;
  std::map<std::size_t, std::optional<std::uint8_t>> overrides_;
  std::vector<std::uint8_t> received_;
  std::function<void(std::size_t)> on_byte_;
};

}  // namespace tool::testing
