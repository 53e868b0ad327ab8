// The receive of a parameter block over the line, the controller's side played by the fuzzer's
// bytes: every byte the PC sends is answered by the next input byte, and the line falls silent
// when the input ends. A receive that succeeds hands over a record that decodes, with the version
// ahead of it, after the PC echoed every character and closed with its check byte and EOT; one
// that fails hands over nothing.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "controller/block_exchange.h"
#include "fuzz/fuzz_input.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/loopback_serial_port.h"
#include "protocol/bcc.h"
#include "protocol/control.h"
#include "protocol/records.h"
#include "serial/uart.h"

namespace {

using protocol::BlockKind;

class FuzzedController final : public platform::SerialPeer {
 public:
  explicit FuzzedController(fuzzing::FuzzInput& answers) : answers_(answers) {}
  void Receive(std::uint8_t byte, std::uint64_t) override {
    received.push_back(byte);
    if (!answers_.empty()) pending_.push_back(answers_.Byte());
  }
  std::size_t Transmit(std::span<std::uint8_t> into, std::uint64_t) override {
    std::size_t n = 0;
    for (; n < into.size() && n < pending_.size(); ++n) into[n] = pending_[n];
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
  }
  std::vector<std::uint8_t> received;

 private:
  fuzzing::FuzzInput& answers_;
  std::vector<std::uint8_t> pending_;
};

std::size_t RecordLength(BlockKind kind, std::size_t received) {
  if (kind == BlockKind::Ramp) return protocol::RAMP_RECORD_LENGTH;
  if (kind == BlockKind::SwitchPoints) return protocol::SWITCH_POINT_RECORD_LENGTH;
  return received;
}

void CheckSuccess(BlockKind kind, char address, const controller::ReceivedReply& reply,
                  const std::vector<std::uint8_t>& sent) {
  FUZZ_CHECK(reply.version.size() == protocol::VERSION_LENGTH);
  FUZZ_CHECK(reply.record.size() == RecordLength(kind, reply.record.size()));
  FUZZ_CHECK(reply.record.size() + protocol::VERSION_LENGTH <= controller::kMaxTableReply);
  FUZZ_CHECK(protocol::RecordDecodes(kind, reply.record));
  // Address, request, command letter, the echo of every reply character, our check byte, EOT.
  std::string expected{address, protocol::RequestLetter(kind), protocol::SendLetter(kind)};
  expected += reply.version + reply.record;
  expected += static_cast<char>(protocol::Bcc(reply.record));
  expected += static_cast<char>(protocol::EOT);
  FUZZ_CHECK(std::string(sent.begin(), sent.end()) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const std::uint8_t choice = input.Byte();
  const auto kind = protocol::kAllBlockKinds[choice % 3];
  const char address = choice & 0x80 ? 'd' : 'c';

  platform::FakeClock clock;
  clock.set_wait_budget_ms(std::numeric_limits<std::uint64_t>::max() / 1000);
  FuzzedController controller(input);
  platform::LoopbackSerialPort port(&controller, clock);
  serial::UartSession session(port, clock, serial::kToolReceiveCapacity);
  serial::UartOpen(1, 9600, 'e', 8, 1);
  serial::UartSetTimeout(1);

  controller::ReceivedReply reply{"untouched", "untouched"};
  const controller::TransferResult result = controller::ExchangeReceive(address, kind, reply);
  // Every character the PC sends is answered by one or followed by a time-out: no endless exchange.
  FUZZ_CHECK(controller.received.size() <= 3 + controller::kMaxTableReply + 2);
  if (result == controller::TransferResult::Ok) {
    CheckSuccess(kind, address, reply, controller.received);
  } else {
    FUZZ_CHECK(reply.version == "untouched" && reply.record == "untouched");
  }
  return 0;
}
