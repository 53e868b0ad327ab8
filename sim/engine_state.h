#pragma once
// Inside the simulator engine: the exchange machinery (echo waits, output queue, faults of the
// exchange in progress) and the controller's answers to each exchange. The answers live in one file
// per group: parameter blocks, control commands, address exchanges.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/blocks.h"
#include "protocol/control.h"
#include "sim/faults.h"
#include "sim/model.h"
#include "sim/motion.h"

namespace sim {

// The controller gives up on an exchange the PC has left this long without its next byte.
inline constexpr std::uint64_t kExchangeTimeoutMs = 1000;
// The controller's answer when it holds no valid block of the kind asked for.
inline constexpr std::uint8_t NAK = 0x15;
// A spoilt byte differs from the right one in this bit (for a status byte: the acknowledgement).
inline constexpr std::uint8_t kCorruptionBit = 0x04;
// The move a controller that has been positioning has recorded at start: a quarter turn.
inline constexpr double kFirstMoveIncrements = protocol::INCREMENTS_PER_TURN / 4.0;
// What the stray-bytes fault puts on the line before an address echo: a NUL, the byte a PC that
// looks only at the low byte of a result would take for a time-out.
inline constexpr std::uint8_t kStrayByte = 0x00;

class EngineState {
 public:
  explicit EngineState(const Options& options);

  void Receive(std::uint8_t byte, std::uint64_t now_ms);
  std::size_t Transmit(std::span<std::uint8_t> into, std::uint64_t now_ms);
  std::optional<std::uint64_t> NextEventMs() const;
  void Advance(std::uint64_t now_ms);
  void Inject(const Fault& fault) { faults_.Add(fault); }

  ControllerModel model;
  std::vector<std::uint8_t> last_curve;
  const std::vector<std::uint8_t> replayed_curve;  // answers every curve request when not empty

 private:
  using ByteHandler = std::function<void(std::uint8_t)>;
  using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
  struct Outgoing {
    std::uint64_t due_ms;
    std::uint8_t byte;
  };

  // Exchange plumbing (engine.cpp).
  void OnIdleByte(std::uint8_t byte);
  void StartExchange();
  void EndExchange();
  // Ends the exchange because of an unexpected byte; an address character opens the next one.
  void Abort(std::uint8_t byte);
  // Queues a byte and gives it as it goes on the line (a wrong-echo fault spoils it).
  std::uint8_t Send(std::uint8_t byte);
  // Echoes a byte the PC sent; false when the echo went out spoilt.
  bool Echo(std::uint8_t byte);
  void Expect(ByteHandler handler);
  // Sends bytes[index..] each after the PC's echo of the one before, then runs `then`.
  void SendEchoed(Bytes bytes, std::size_t index, std::function<void()> then);
  void SendStatus();
  void ReportStatusChange();

  // Address exchanges (engine_address.cpp).
  void OnAddressLetter(std::uint8_t letter);
  void ZeroPoint();
  void PositionCountQuery();
  void CurveRequest();
  void SendCurve();

  // Parameter blocks (engine_blocks.cpp).
  void ReceiveBlock(protocol::BlockKind kind);
  void ReceiveRecordChar(protocol::BlockKind kind, std::shared_ptr<std::string> record, std::uint8_t byte);
  void ReceiveBcc(protocol::BlockKind kind, std::shared_ptr<std::string> record, std::uint8_t bcc);
  void ReceiveEot(protocol::BlockKind kind, std::shared_ptr<std::string> record, std::uint8_t eot);
  void StoreRecord(protocol::BlockKind kind, const std::string& record);
  void SendBlock(protocol::BlockKind kind);
  void SendBlockReply(const std::string& record);
  void SendBlockEnd(std::uint8_t bcc);
  std::optional<std::string> StoredRecord(protocol::BlockKind kind) const;

  // Control commands and motion (engine_control.cpp).
  void OnCommand(std::uint8_t command);
  // The acknowledgement: the status with STATUS_ACK, or the digit's acknowledgement as it stands;
  // then the status without it.
  void Acknowledge(std::optional<protocol::ControlStatus> digit_ack);
  void TargetDigit(std::uint8_t byte);
  // A commanded move: the way to go in counts, or none when the target is no position of the table.
  struct MoveOrder {
    double delta = 0;
    bool to_a_position = true;
  };
  void MoveToTarget(std::uint8_t command);
  std::int64_t TravelTo(std::int64_t target, std::uint8_t command) const;
  void Jog(bool left);
  void CommandMove(MoveOrder order);
  void BeginMove(MoveOrder order);
  void StepMotion(std::uint64_t until_ms);
  void EndMove();
  void SetStatusBits(protocol::ControlStatus set, protocol::ControlStatus clear);
  // The not-ready fault: taken by a position-count query, over when the PC opens its next exchange.
  void TakeNotReady();
  void EndNotReady();

  FaultSet faults_;
  std::deque<Outgoing> out_;
  std::optional<ByteHandler> expect_;  // the exchange in progress waits for the PC's next byte
  std::uint64_t now_ms_ = 0;
  std::uint64_t last_activity_ms_ = 0;
  std::optional<int> wrong_echo_at_;
  int delay_ms_ = 0;
  int sent_in_exchange_ = 0;
  bool wrong_bcc_ = false;
  bool missing_eot_ = false;

  int target_ = 0;
  std::optional<MoveOrder> pending_move_;  // waits for the start command
  bool positioning_error_ = false;         // reported once the acknowledgement is out
  bool not_ready_ = false;                 // a one-shot not-ready fault holds until the next exchange
  std::optional<Move> move_;
  double move_start_shaft_ = 0;
  int move_sign_ = 1;
  std::uint64_t motion_ms_ = 0;
  protocol::ControlStatus last_reported_;
};

}  // namespace sim
