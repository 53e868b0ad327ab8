/*
 * Runs the controller's serial dialogue as a chain of one-shot byte handlers on a clock the caller
 * supplies. A received byte first brings motion and time-out up to date, then goes to the handler
 * waiting in expect_ or, with none waiting, may open an exchange. Answers queue in out_ with a due
 * time until Transmit collects them. A handler keeps its exchange alive by calling Expect again;
 * unasked status reports wait until no handler is left.
 */
#include "sim/engine.h"

#include <algorithm>
#include <utility>

#include "sim/engine_state.h"

namespace sim {

using protocol::ControlStatus;

// Members initialise in declaration order, so model has to stay declared ahead of last_curve and
// last_reported_, which read it.
EngineState::EngineState(const Options& options)
    : model(options),
      last_curve(options.blank ? std::vector<std::uint8_t>{}
                               : RecordedMove(kFirstMoveIncrements, model.active_ramp())),
      replayed_curve(options.curve_frame),
      faults_(options.faults),
      last_reported_(model.status()) {
  if (faults_.InForce(FaultKind::NotReady)) {
    SetStatusBits(0, protocol::STATUS_READY);
    // Read again so that the cleared ready bit is not sent as a status change before the PC has
    // spoken.
    last_reported_ = model.status();
  }
}

void EngineState::Receive(std::uint8_t byte, std::uint64_t now_ms) {
  // Must precede the activity update, or a late byte would revive a dead exchange: with the last
  // activity at 500, a byte at 1600 is past 1500 and counts as idle.
  Advance(now_ms);
  last_activity_ms_ = std::max(last_activity_ms_, now_ms);
  if (!expect_) return OnIdleByte(byte);
  ByteHandler handler = std::move(*expect_);
  // Emptied before the call because the handler may install its successor; run in place, it would
  // destroy itself and its captures.
  expect_.reset();
  handler(byte);
}

std::size_t EngineState::Transmit(std::span<std::uint8_t> into, std::uint64_t now_ms) {
  Advance(now_ms);
  std::size_t count = 0;
  // Send keeps due times in ascending order, so looking at the front is enough.
  while (count < into.size() && !out_.empty() && out_.front().due_ms <= now_ms) {
    into[count++] = out_.front().byte;
    out_.pop_front();
  }
  return count;
}

std::optional<std::uint64_t> EngineState::NextEventMs() const {
  std::optional<std::uint64_t> next;
  auto consider = [&next](std::uint64_t ms) { next = next ? std::min(*next, ms) : ms; };
  if (!out_.empty()) consider(out_.front().due_ms);
  if (move_) consider(motion_ms_ + 1);
  // The extra 1 matches the strict comparison in Advance: after activity at 200 the exchange is
  // given up at 1201.
  if (expect_) consider(last_activity_ms_ + kExchangeTimeoutMs + 1);
  return next;
}

void EngineState::Advance(std::uint64_t now_ms) {
  now_ms_ = std::max(now_ms_, now_ms);
  StepMotion(now_ms_);
  if (expect_ && now_ms_ > last_activity_ms_ + kExchangeTimeoutMs) EndExchange();
  if (!expect_) ReportStatusChange();
}

void EngineState::OnIdleByte(std::uint8_t byte) {
  // The adjustment announcement is answered by nothing, so it is no exchange a fault could spoil.
  if (byte == protocol::CMD_ADJUST_ANNOUNCE) return;
  const bool opens_address_exchange = byte == static_cast<std::uint8_t>(model.address_char());
  if (!opens_address_exchange && byte >= 0x40) return;  // not for this controller
  // Taken after the address filter, so bytes for other controllers do not use the fault up.
  if (faults_.Take(FaultKind::NoAnswer)) return;
  // Sent before StartExchange, so stray bytes do not shift the position that wrong-echo counts to.
  if (opens_address_exchange)
    for (int stray = faults_.Take(FaultKind::StrayBytes).value_or(0); stray > 0; --stray) Send(kStrayByte);
  StartExchange();
  if (!opens_address_exchange) return OnCommand(byte);
  if (!Echo(byte)) return EndExchange();
  Expect([this](std::uint8_t letter) { OnAddressLetter(letter); });
}

void EngineState::StartExchange() {
  EndNotReady();
  sent_in_exchange_ = 0;
  wrong_echo_at_ = faults_.Take(FaultKind::WrongEcho);
  delay_ms_ = faults_.Take(FaultKind::Delay).value_or(0);
  wrong_bcc_ = false;
  missing_eot_ = false;
}

void EngineState::EndExchange() {
  expect_.reset();
  // Echo fault and delay are cleared before the report, which belongs to no exchange.
  wrong_echo_at_.reset();
  delay_ms_ = 0;
  ReportStatusChange();
}

void EngineState::Abort(std::uint8_t byte) {
  EndExchange();
  // Only a new address opens the next exchange; a stray byte is no command.
  if (byte == static_cast<std::uint8_t>(model.address_char())) OnIdleByte(byte);
}

std::uint8_t EngineState::Send(std::uint8_t byte) {
  // Counts from 0, so 0 spoils the first byte of the exchange, for example 0x41 into 0x45.
  if (wrong_echo_at_ && sent_in_exchange_ == *wrong_echo_at_) byte ^= kCorruptionBit;
  ++sent_in_exchange_;
  std::uint64_t due = now_ms_ + static_cast<std::uint64_t>(delay_ms_);
  // A byte never overtakes an earlier one: after one delayed to 150, an undelayed byte sent at 120
  // also waits until 150.
  if (!out_.empty()) due = std::max(due, out_.back().due_ms);
  out_.push_back({due, byte});
  // The time-out runs from the due time, so a long delay does not end the exchange by itself.
  last_activity_ms_ = std::max(last_activity_ms_, due);
  return byte;
}

bool EngineState::Echo(std::uint8_t byte) { return Send(byte) == byte; }

void EngineState::Expect(ByteHandler handler) { expect_ = std::move(handler); }

void EngineState::SendEchoed(Bytes bytes, std::size_t index, std::function<void()> then) {
  // Reached once the last echo matched, or at once for an empty list.
  if (index >= bytes->size()) return then();
  const std::uint8_t sent = Send((*bytes)[index]);
  // The controller checks the echo against what it put on the line.
  Expect([this, bytes, index, sent, then = std::move(then)](std::uint8_t echo) mutable {
    if (echo != sent) return Abort(echo);
    SendEchoed(std::move(bytes), index + 1, std::move(then));
  });
}

void EngineState::SendStatus() {
  Send(model.status());
  last_reported_ = model.status();
}

void EngineState::ReportStatusChange() {
  // Only between exchanges: a status byte must not break into one.
  if (model.status() != last_reported_) SendStatus();
}

void EngineState::SetStatusBits(ControlStatus set, ControlStatus clear) {
  // Clearing comes first, so a bit named in both arguments ends up set; BeginMove relies on this
  // to switch direction.
  model.set_status(static_cast<ControlStatus>((model.status() & ~clear) | set));
}

void EngineState::TakeNotReady() {
  if (!faults_.Take(FaultKind::NotReady)) return;
  not_ready_ = true;
  SetStatusBits(0, protocol::STATUS_READY);
}

void EngineState::EndNotReady() {
  if (std::exchange(not_ready_, false) && !faults_.InForce(FaultKind::NotReady))
    SetStatusBits(protocol::STATUS_READY, 0);
}

Engine::Engine(const Options& options) : state_(std::make_unique<EngineState>(options)) {}
// Defined here because unique_ptr needs the complete EngineState to delete it.
Engine::~Engine() = default;

void Engine::Receive(std::uint8_t byte, std::uint64_t now_ms) { state_->Receive(byte, now_ms); }
std::size_t Engine::Transmit(std::span<std::uint8_t> into, std::uint64_t now_ms) {
  return state_->Transmit(into, now_ms);
}
std::optional<std::uint64_t> Engine::NextDueMs() const { return state_->NextEventMs(); }
void Engine::Advance(std::uint64_t now_ms) { state_->Advance(now_ms); }
void Engine::Inject(const Fault& fault) { state_->Inject(fault); }
const ControllerModel& Engine::model() const { return state_->model; }
ControllerModel& Engine::model() { return state_->model; }
const std::vector<std::uint8_t>& Engine::last_curve() const { return state_->last_curve; }

}  // namespace sim
