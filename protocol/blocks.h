#pragma once
// The controller's parameter blocks as plain data, with their start-up defaults. The tool keeps working
// copies of them, the simulator keeps the controller's own, and both exchange them as character records.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace protocol {

enum class BlockKind { Ramp, SwitchPoints, Table };

inline constexpr std::array<BlockKind, 3> kAllBlockKinds{BlockKind::Ramp, BlockKind::SwitchPoints,
                                                         BlockKind::Table};

// Upper case: the PC sends a block; the controller also answers a request with it.
constexpr char SendLetter(BlockKind kind) {
  switch (kind) {
    case BlockKind::Ramp: return 'R';
    case BlockKind::SwitchPoints: return 'S';
    case BlockKind::Table: return 'T';
  }
  return '?';
}

// Lower case: the PC asks the controller for its block.
constexpr char RequestLetter(BlockKind kind) { return static_cast<char>(SendLetter(kind) + ('a' - 'A')); }

// The parameter file's extension, without the dot.
constexpr std::string_view Extension(BlockKind kind) {
  switch (kind) {
    case BlockKind::Ramp: return "RPM";
    case BlockKind::SwitchPoints: return "SPM";
    case BlockKind::Table: return "TBM";
  }
  return "";
}

constexpr std::size_t KindIndex(BlockKind kind) { return static_cast<std::size_t>(kind); }

// Ramp parameters (QTAM controllers only), fields in file order.
struct RampBlock {
  std::int16_t max_speed = 500;         // rpm
  std::int16_t target_speed = 100;      // rpm, the reference speed; never 0
  std::int16_t lag_distance = 100;      // quarter degrees
  std::int16_t release_control = 0;     // 0 off, 1 on
  std::int16_t settling_time = 0;       // ms in position
  std::int16_t switch_off_mode = 1;     // 0 after the settling time, 1 by command word
  std::int16_t standstill_factor = 0;   // index into kStandstillFactors
  bool operator==(const RampBlock&) const = default;
};

// The ramp record's gain before the ramp editor first computes it.
inline constexpr std::int16_t KV_FACTOR_INITIAL = 20;

// Index 0 is 1.00: the controller's order, not an ascending one.
inline constexpr std::array<double, 8> kStandstillFactors{1.00, 0.75, 0.50, 0.25, 1.25, 1.50, 1.75, 2.00};

struct SwitchPoint {
  std::int16_t logic = 0;       // 0 negative, 1 positive
  std::uint16_t position = 0;   // position number counted from 1; 0 = not set
  bool operator==(const SwitchPoint&) const = default;
};

// Switch points in the order L1, L2, R1, R2.
struct SwitchPointBlock {
  std::array<SwitchPoint, 4> points{};
  bool operator==(const SwitchPointBlock&) const = default;
};

// Table parameters, fields in file order.
struct TableBlock {
  std::int32_t position_width = 1;     // 1..79
  std::int32_t count_direction = 0;    // 0 left, 1 right
  std::int32_t start_mode = 0;         // 0 automatic, 1 by command word
  std::int32_t table_type = 0;         // 0 radial, 1 linear
  std::int32_t travel_to_centre = 0;   // 0 off, 1 on
  std::int32_t distribution = 0;       // 0 even, 1 as typed in the angle table
  std::int32_t position_count = 10;    // entries of the angle table in use
  std::int32_t turn_count = 1;         // 1..256
  bool operator==(const TableBlock&) const = default;
};

inline constexpr std::size_t ANGLE_TABLE_SIZE = 1440;
inline constexpr std::int32_t ANGLE_UNSET = -1;
inline constexpr std::int32_t INCREMENTS_PER_TURN = 4096;
inline constexpr std::int32_t MAX_TURN_COUNT = 256;
inline constexpr std::int16_t PREPARED_COUNT_INITIAL = 10;
// position_width travels as one character 30h + value, which the controller reads up to 7Fh.
inline constexpr std::int32_t POSITION_WIDTH_MIN = 1;
inline constexpr std::int32_t POSITION_WIDTH_MAX = 79;

// The largest position value of a table of `turn_count` turns, in 64 bits for any count a file holds.
constexpr std::int64_t LargestPositionValue(std::int32_t turn_count) {
  return std::int64_t{turn_count} * INCREMENTS_PER_TURN - 1;
}

// Position values of the table's positions, 4096 per turn; initially all 0.
using AngleTable = std::array<std::int32_t, ANGLE_TABLE_SIZE>;

}  // namespace protocol
