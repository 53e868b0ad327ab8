#pragma once
// The simulated controller as a pure state machine: it is fed each byte the PC sends together with
// the current time in milliseconds and hands out the bytes it sends by a given time. No threads, no
// clock of its own, so tests drive it with fake time and the host loop with the real one.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/serial/serial_peer.h"
#include "sim/model.h"
#include "sim/options.h"

namespace sim {

class EngineState;

class Engine final : public platform::SerialPeer {
 public:
  explicit Engine(const Options& options);
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // A byte from the PC, arrived at now_ms.
  void Receive(std::uint8_t byte, std::uint64_t now_ms) override;
  // Moves up to into.size() of the bytes due by now_ms into into; gives how many.
  std::size_t Transmit(std::span<std::uint8_t> into, std::uint64_t now_ms) override;

  // When the engine next has something to do by itself (a byte falling due, a step of a running move,
  // giving up on an exchange the PC left), or nothing while it only waits for the PC.
  std::optional<std::uint64_t> NextDueMs() const;
  // Lets the axis move on to now_ms even while the PC is silent.
  void Advance(std::uint64_t now_ms);

  // A fault to show from now on, as if it had been asked for at the start.
  void Inject(const Fault& fault);

  const ControllerModel& model() const;
  ControllerModel& model();
  // The encoded curve frame of the last move (empty before the first move).
  const std::vector<std::uint8_t>& last_curve() const;

 private:
  std::unique_ptr<EngineState> state_;
};

}  // namespace sim
