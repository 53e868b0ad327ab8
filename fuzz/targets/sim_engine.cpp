// The simulated controller fed any bytes from the PC at any time steps, with any one fault in
// force. Between two bytes of the PC it never sends more than one curve frame's worth (plus the
// stray bytes of its fault and a few status bytes), its recording never exceeds the curve buffer,
// and whatever it stores is a block it could send again.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "fuzz/fuzz_input.h"
#include "protocol/curve_frame.h"
#include "protocol/records.h"
#include "sim/engine.h"

namespace {

constexpr int kMaxFaultValue = 15;
constexpr std::size_t kMaxStatusBytesBetween = 8;
constexpr std::size_t kMaxBurst = protocol::CURVE_BUFFER_SIZE + kMaxFaultValue + kMaxStatusBytesBetween;

sim::Options OptionsFrom(fuzzing::FuzzInput& input) {
  const std::uint8_t flags = input.Byte();
  const std::uint8_t fault = input.Byte();
  sim::Options options;
  options.address_char = flags & 1 ? sim::ADDRESS_QTEM : sim::ADDRESS_QTAM;
  options.blank = flags & 2;
  constexpr int kFaultKinds = static_cast<int>(sim::FaultKind::CorruptStore) + 1;  // the last kind
  if (flags & 4)
    options.faults.push_back(
        {static_cast<sim::FaultKind>((fault >> 4) % kFaultKinds), fault & kMaxFaultValue, (flags & 8) != 0});
  return options;
}

// A step of the PC: a pause, then one byte; a pause byte of FFh waits for the engine's next event
// instead and sends nothing.
std::uint64_t Pause(std::uint8_t code) { return code < 0x80 ? code : std::uint64_t{code - 0x7Fu} * 250; }

void CheckStored(const sim::ControllerModel& model) {
  if (const auto& table = model.table()) {
    FUZZ_CHECK(table->block.position_count == static_cast<std::int32_t>(table->entries.size()));
    FUZZ_CHECK(table->entries.size() >= 1 && table->entries.size() <= protocol::ANGLE_TABLE_SIZE);
  }
  if (model.ramp()) FUZZ_CHECK(model.has_ramp_block());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  sim::Engine engine(OptionsFrom(input));
  static std::array<std::uint8_t, 2 * kMaxBurst> line;
  std::uint64_t now = 0;
  std::size_t since_pc_byte = 0;

  while (!input.empty()) {
    const std::uint8_t pause = input.Byte();
    if (pause == 0xFF) {
      if (const auto due = engine.NextDueMs()) now = std::max(now, *due);
    } else {
      now += Pause(pause);
    }
    since_pc_byte += engine.Transmit(line, now);
    FUZZ_CHECK(since_pc_byte <= kMaxBurst);
    if (pause == 0xFF) continue;
    engine.Receive(input.Byte(), now);
    since_pc_byte = engine.Transmit(line, now);
    FUZZ_CHECK(since_pc_byte <= kMaxBurst);
    FUZZ_CHECK(engine.last_curve().size() <= protocol::CURVE_BUFFER_SIZE);
    CheckStored(engine.model());
  }
  return 0;
}
