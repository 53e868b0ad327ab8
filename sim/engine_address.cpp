// The exchanges that open with the address character: block transfers are handed on, the short
// ones (zero point, position-count query, leave, link start and end, curve request) are answered here.
#include <algorithm>

#include "protocol/digits.h"
#include "sim/engine_state.h"

namespace sim {

using protocol::BlockKind;

void EngineState::OnAddressLetter(std::uint8_t letter) {
  for (BlockKind kind : protocol::kAllBlockKinds) {
    if (letter == static_cast<std::uint8_t>(protocol::SendLetter(kind))) return ReceiveBlock(kind);
    if (letter == static_cast<std::uint8_t>(protocol::RequestLetter(kind))) return SendBlock(kind);
  }
  switch (letter) {
    case protocol::LETTER_ZERO_1:
      return ZeroPoint();
    case protocol::LETTER_QUERY:
      return PositionCountQuery();
    case protocol::LETTER_CURVE_REQUEST:
      return CurveRequest();
    case protocol::LETTER_LEAVE:
    case protocol::LETTER_LINK_START:
    case protocol::LETTER_LINK_END:
      Echo(letter);
      return EndExchange();
    default:
      return Abort(letter);
  }
}

void EngineState::ZeroPoint() {
  if (!Echo(protocol::LETTER_ZERO_1)) return EndExchange();
  Expect([this](std::uint8_t byte) {
    if (byte != protocol::LETTER_ZERO_2) return Abort(byte);
    // Taken only when the PC saw every echo right.
    if (Echo(byte)) model.TakeZeroPoint();
    EndExchange();
  });
}

void EngineState::PositionCountQuery() {
  TakeNotReady();
  const auto count = static_cast<std::uint32_t>(model.position_count());
  const char mode = model.start_by_command() ? static_cast<char>(protocol::MODE_START_BY_COMMAND) : '0';
  const std::string answer = mode + protocol::EncodeDigits(count, 3);
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(answer.begin(), answer.end());
  SendEchoed(std::move(bytes), 0, [this] {
    SendStatus();
    EndExchange();
  });
}

void EngineState::CurveRequest() {
  const std::uint8_t answer = Send(protocol::LETTER_CURVE_ANSWER);
  Expect([this, answer](std::uint8_t byte) {
    if (byte != answer) return Abort(byte);
    SendCurve();
  });
}

void EngineState::SendCurve() {
  std::vector<std::uint8_t> frame = replayed_curve.empty() ? last_curve : replayed_curve;
  // Before the first move the recording is empty: a header without samples.
  if (frame.empty())
    frame = protocol::EncodeCurveFrame(Move(0, model.active_ramp(), std::nullopt).header(), {});
  if (const auto cut = faults_.Take(FaultKind::CutCurve))
    frame.resize(std::min(frame.size(), std::size_t(*cut)));
  const std::size_t echoed = std::min(frame.size(), protocol::CURVE_HEADER_SIZE);
  auto header = std::make_shared<std::vector<std::uint8_t>>(frame.begin(), frame.begin() + echoed);
  auto rest = std::make_shared<std::vector<std::uint8_t>>(frame.begin() + echoed, frame.end());
  SendEchoed(std::move(header), 0, [this, rest] {
    for (std::uint8_t byte : *rest) Send(byte);
    EndExchange();
  });
}

}  // namespace sim
