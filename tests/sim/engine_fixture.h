#pragma once
// Drives the simulator engine the way the PC side does, byte by byte, on a fake time line.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "protocol/control.h"
#include "protocol/records.h"
#include "sim/engine.h"
#include "tests/sim/even_table.h"

namespace sim::testing {

using Bytes = std::vector<std::uint8_t>;

inline Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }

class EngineTest : public ::testing::Test {
 protected:
  void Start() { engine = std::make_unique<Engine>(options); }

  // What the controller has sent by now.
  Bytes Take() {
    std::array<std::uint8_t, 20000> buffer{};
    const std::size_t count = engine->Transmit(buffer, now);
    return Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
  }

  // Sends one byte and gives the answer due at once.
  Bytes Put(std::uint8_t byte) {
    engine->Receive(byte, now);
    return Take();
  }

  // Sends each byte and collects every answer.
  Bytes PutAll(const Bytes& bytes) {
    Bytes answers;
    for (std::uint8_t byte : bytes) {
      const Bytes answer = Put(byte);
      answers.insert(answers.end(), answer.begin(), answer.end());
    }
    return answers;
  }

  // Receives `count` bytes the way the PC does when the controller waits for each echo: every byte
  // is sent back at once. `first` is the byte already received.
  Bytes ReceiveEchoing(Bytes first, std::size_t count) {
    Bytes received = first;
    while (received.size() < count && !first.empty()) {
      first = Put(received.back());
      if (first.empty()) break;
      received.insert(received.end(), first.begin(), first.end());
    }
    return received;
  }

  void AdvanceMs(std::uint64_t ms) { now += ms; }

  // Lets the axis run until it reports IN_POSITION or the alarm; gives every status byte on the way.
  Bytes RunMove(std::uint64_t limit_ms = 60000) {
    Bytes statuses;
    for (std::uint64_t waited = 0; waited < limit_ms; waited += 10) {
      AdvanceMs(10);
      for (std::uint8_t status : Take()) {
        statuses.push_back(status);
        if (status & (protocol::STATUS_IN_POSITION | protocol::STATUS_ALARM)) return statuses;
      }
    }
    ADD_FAILURE() << "the move did not end";
    return statuses;
  }

  // A table of `count` evenly spread positions, one turn.
  void StoreEvenTable(int count, int start_mode) { engine->model().StoreTable(EvenTable(count, start_mode)); }

  Options options;
  std::unique_ptr<Engine> engine;
  std::uint64_t now = 1000;
};

}  // namespace sim::testing
