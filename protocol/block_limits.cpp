/*
 * Checks blocks against per-field ranges and reports the first violation. Each OutOfRange overload
 * lists its fields with their limits in file order and hands the list to one linear search. For a
 * table the header goes first, because the angle check takes its loop bound and its upper limit
 * from header fields. RecordWithinLimits puts the record decoders in front of these checks, while
 * TakeTwoWayFieldsAsShown is a separate step that changes the block in place.
 */
#include "protocol/block_limits.h"

#include <array>

#include "protocol/records.h"

namespace protocol {
namespace {

// Both ends are inclusive. 64 bits hold every 16-bit and 32-bit field unchanged, so the comparison
// itself cannot overflow.
struct Limits {
  std::int64_t low, high;
};

// A 16-bit ramp field travels as four digits of its bits: only 0..7FFFh are the same number in the
// file's signed value and on the line (-1 would reach the controller as 65535).
constexpr Limits kRampWord{0, 0x7FFF};
// Eight factors give 0..7. The record's one-character field decodes up to 15, so an index of 8 to
// 15 is refused here and not by the decoder.
constexpr Limits kStandstillIndex{0, static_cast<std::int64_t>(kStandstillFactors.size()) - 1};
constexpr Limits kPositionWidth{POSITION_WIDTH_MIN, POSITION_WIDTH_MAX};
constexpr Limits kPositionCount{0, static_cast<std::int64_t>(ANGLE_TABLE_SIZE)};
constexpr Limits kTurnCount{1, MAX_TURN_COUNT};

struct Field {
  std::string_view name;
  std::int64_t value;
  Limits limits;
};

std::string RangeText(Limits limits) {
  return std::to_string(limits.low) + ".." + std::to_string(limits.high);
}

// The name is copied into the result, which therefore stays valid after the caller's local array
// is gone.
std::optional<FieldOutOfRange> FirstOutside(std::span<const Field> fields) {
  for (const Field& field : fields)
    if (field.value < field.limits.low || field.value > field.limits.high)
      return FieldOutOfRange{std::string(field.name), field.value, RangeText(field.limits)};
  return std::nullopt;
}

// Reads `angles` without a bounds check: position_count must already be within its limits and the
// span must hold that many entries. With turn_count 1 the limits are 0..4095, so 4096 is reported
// while -1 passes as not set.
std::optional<FieldOutOfRange> AngleOutOfRange(const TableBlock& block,
                                               std::span<const std::int32_t> angles) {
  const Limits limits{0, LargestPositionValue(block.turn_count)};
  for (std::size_t i = 0; i < static_cast<std::size_t>(block.position_count); ++i) {
    const std::int32_t angle = angles[i];
    if (angle == ANGLE_UNSET || (angle >= limits.low && angle <= limits.high)) continue;
    return FieldOutOfRange{"AngleTable position " + std::to_string(i + 1), angle,
                           std::to_string(ANGLE_UNSET) + ", " + RangeText(limits)};
  }
  return std::nullopt;
}

// A template because the ramp and switch-point fields have 16 bits and the table fields 32.
template <class Int>
void AsShown(Int& two_way) {
  if (two_way != 0) two_way = 1;
}

}  // namespace

std::string Describe(const FieldOutOfRange& problem) {
  return problem.field + " is " + std::to_string(problem.value) + ", allowed " + problem.allowed;
}

std::optional<FieldOutOfRange> OutOfRange(const RampBlock& block) {
  const std::array<Field, 5> fields{{{"max_speed", block.max_speed, kRampWord},
                                     {"target_speed", block.target_speed, kRampWord},
                                     {"lag_distance", block.lag_distance, kRampWord},
                                     {"settling_time", block.settling_time, kRampWord},
                                     {"standstill_factor", block.standstill_factor, kStandstillIndex}}};
  return FirstOutside(fields);
}

std::optional<FieldOutOfRange> OutOfRange(const TableBlock& block, std::span<const std::int32_t> angles) {
  const std::array<Field, 3> fields{{{"position_width", block.position_width, kPositionWidth},
                                     {"position_count", block.position_count, kPositionCount},
                                     {"turn_count", block.turn_count, kTurnCount}}};
  if (auto outside = FirstOutside(fields)) return outside;
  // Must follow the header check: a negative position_count would turn into a huge unsigned loop
  // bound.
  return AngleOutOfRange(block, angles);
}

void TakeTwoWayFieldsAsShown(RampBlock& block) {
  AsShown(block.release_control);
  AsShown(block.switch_off_mode);
}

void TakeTwoWayFieldsAsShown(SwitchPointBlock& block) {
  for (SwitchPoint& point : block.points) AsShown(point.logic);
}

void TakeTwoWayFieldsAsShown(TableBlock& block) {
  for (std::int32_t* field : {&block.count_direction, &block.start_mode, &block.table_type,
                              &block.travel_to_centre, &block.distribution})
    AsShown(*field);
}

bool RecordWithinLimits(BlockKind kind, std::string_view chars) {
  switch (kind) {
    case BlockKind::Ramp: {
      const auto record = DecodeRampRecord(chars);
      return record && !OutOfRange(record->block);
    }
    case BlockKind::SwitchPoints:
      return DecodeSwitchPointRecord(chars).has_value();  // every position fits its field
    case BlockKind::Table: {
      const auto record = DecodeTableRecord(chars);
      return record && !OutOfRange(record->block, record->entries);
    }
  }
  // Reached only when `kind` holds none of the enumerators.
  return false;
}

}  // namespace protocol
