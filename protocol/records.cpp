#include "protocol/records.h"

#include <algorithm>

#include "protocol/digits.h"
#include "protocol/ramp_math.h"

namespace protocol {

namespace {

constexpr std::size_t kH2 = 2, kH3 = 3, kH4 = 4, kH6 = 6;
constexpr std::int32_t kFlagMax = 15;

// Ramp record offsets of the fields read back.
constexpr std::size_t kRampKv = 12, kRampSettling = 16, kRampSwitchOff = 20, kRampMaxSpeed = 21,
                      kRampTargetSpeed = 25, kRampLag = 29, kRampRelease = 33, kRampStandstill = 35,
                      kRampEnd = 40;

// Switch-point record: entry i at 8 + 7i, its position digits then its logic.
constexpr std::size_t kSwitchFirst = 8, kSwitchStride = 7, kSwitchLogic = 6;

// Table record: the fields read back, as offsets after the 'N' at 9 + 6n. The position count (H3),
// the largest position value (H6) and the "00000" are not read back.
constexpr std::size_t kTabCountDirection = 1, kTabDistribution = 2, kTabTableType = 3, kTabPositionWidth = 4,
                      kTabStartMode = 5, kTabTurns = 9, kTabTravel = 11, kTabEnd = 23;
constexpr std::size_t kEntryValueDigits = 5;  // an entry's first digit is not read back
constexpr std::size_t kSwitchValueDigits = 4;  // nor are a switch point's first two

std::string H(std::int64_t value, std::size_t width) {
  return EncodeDigits(static_cast<std::uint32_t>(value), width);
}

std::string EncodeH6OrUnset(std::int32_t value, bool unset) {
  return unset ? std::string(UNSET_H6) : H(value, kH6);
}

// The decoders below read only inside `chars`; every offset is checked against its length first.
std::optional<std::int16_t> Field16(std::string_view chars, std::size_t offset) {
  auto value = DecodeDigits(chars.substr(offset, kH4));
  if (!value) return std::nullopt;
  return static_cast<std::int16_t>(*value);  // the controller's 16-bit pattern
}

// A single-character field holding `min`..`max`.
std::optional<std::int32_t> Field1(char c, std::int32_t min, std::int32_t max) {
  std::int32_t value = DecodeH1(c);
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<std::int32_t> Flag(char c) { return Field1(c, 0, kFlagMax); }

}  // namespace

std::string EncodeRampRecord(std::string_view name, const RampBlock& block, std::int16_t kv) {
  std::string record = EncodeName(name);
  record += H(target_period(block.target_speed), kH4);
  record += H(static_cast<std::uint16_t>(kv), kH4);
  record += H(static_cast<std::uint16_t>(block.settling_time), kH4);
  record += EncodeH1(block.switch_off_mode);
  record += H(static_cast<std::uint16_t>(block.max_speed), kH4);
  record += H(static_cast<std::uint16_t>(block.target_speed), kH4);
  record += H(static_cast<std::uint16_t>(block.lag_distance), kH4);
  record += EncodeH1(block.release_control);
  record += DIGIT_ZERO;
  record += EncodeH1(block.standstill_factor);
  record += "0000";
  record += END_SIGN;
  return record;
}

std::string EncodeSwitchPointRecord(std::string_view name, const SwitchPointBlock& block) {
  std::string record = EncodeName(name);
  for (const SwitchPoint& point : block.points) {
    record += EncodeH6OrUnset(point.position - 1, point.position == 0);
    record += EncodeH1(point.logic);
  }
  record += END_SIGN;
  return record;
}

std::string EncodeTableRecord(std::string_view name, const TableBlock& block, const AngleTable& angles) {
  // A count outside the table (a damaged file) must not read past it; the record stays self-consistent.
  const auto n = static_cast<std::size_t>(
      std::clamp<std::int32_t>(block.position_count, 0, static_cast<std::int32_t>(ANGLE_TABLE_SIZE)));
  std::string record = EncodeName(name);
  record.reserve(TableRecordLength(n));
  record += TABLE_START;
  for (std::size_t i = 0; i < n; ++i) record += EncodeH6OrUnset(angles[i], angles[i] == ANGLE_UNSET);
  record += TABLE_END;
  record += EncodeH1(block.count_direction);
  record += EncodeH1(block.distribution);
  record += EncodeH1(block.table_type);
  record += EncodeH1(block.position_width);
  record += EncodeH1(block.start_mode);
  record += H(static_cast<std::int64_t>(n), kH3);
  record += H(std::int64_t{block.turn_count} - 1, kH2);
  record += EncodeH1(block.travel_to_centre);
  record += H(static_cast<std::int64_t>(block.turn_count) * INCREMENTS_PER_TURN, kH6);
  record += "00000";
  record += END_SIGN;
  return record;
}

// target_period (offset 8), the '0' at 34 and the "0000" at 36 are the controller's and ignored.
std::optional<RampRecord> DecodeRampRecord(std::string_view chars) {
  if (chars.size() != RAMP_RECORD_LENGTH || chars[kRampEnd] != END_SIGN) return std::nullopt;
  auto kv = Field16(chars, kRampKv);
  auto settling = Field16(chars, kRampSettling);
  auto max_speed = Field16(chars, kRampMaxSpeed);
  auto target_speed = Field16(chars, kRampTargetSpeed);
  auto lag = Field16(chars, kRampLag);
  auto switch_off = Flag(chars[kRampSwitchOff]);
  auto release = Flag(chars[kRampRelease]);
  auto standstill = Flag(chars[kRampStandstill]);
  if (!kv || !settling || !max_speed || !target_speed || !lag || !switch_off || !release || !standstill)
    return std::nullopt;
  RampRecord record;
  record.name = DecodeName(chars.substr(0, NAME_LENGTH));
  record.kv_factor = *kv;
  record.block = RampBlock{.max_speed = *max_speed,
                           .target_speed = *target_speed,
                           .lag_distance = *lag,
                           .release_control = static_cast<std::int16_t>(*release),
                           .settling_time = *settling,
                           .switch_off_mode = static_cast<std::int16_t>(*switch_off),
                           .standstill_factor = static_cast<std::int16_t>(*standstill)};
  return record;
}

// A switch point's position: '?' first means not set; otherwise its last four digits plus 1. A value
// that would not fit the 16-bit position (FFFFh + 1) is refused rather than wrapped to "not set".
static std::optional<std::uint16_t> SwitchPosition(std::string_view field) {
  if (field.front() == UNSET_DIGIT) return 0;
  auto value = DecodeDigits(field.substr(kH6 - kSwitchValueDigits));
  if (!value || *value == 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(*value + 1);
}

// The end sign is not required: the receiving side takes the last character without a test.
std::optional<SwitchPointRecord> DecodeSwitchPointRecord(std::string_view chars) {
  if (chars.size() != SWITCH_POINT_RECORD_LENGTH) return std::nullopt;
  SwitchPointRecord record;
  for (std::size_t i = 0; i < record.block.points.size(); ++i) {
    const std::size_t offset = kSwitchFirst + kSwitchStride * i;
    auto position = SwitchPosition(chars.substr(offset, kH6));
    auto logic = Flag(chars[offset + kSwitchLogic]);
    if (!position || !logic) return std::nullopt;
    record.block.points[i] = SwitchPoint{static_cast<std::int16_t>(*logic), *position};
  }
  record.name = DecodeName(chars.substr(0, NAME_LENGTH));
  return record;
}

// An angle-table entry: '?' first means not set; otherwise its last five digits.
static std::optional<std::int32_t> TableEntry(std::string_view field) {
  if (field.front() == UNSET_DIGIT) return ANGLE_UNSET;
  auto value = DecodeDigits(field.substr(kH6 - kEntryValueDigits));
  if (!value) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

static std::optional<std::vector<std::int32_t>> TableEntries(std::string_view chars, std::size_t n) {
  std::vector<std::int32_t> entries;
  entries.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    auto entry = TableEntry(chars.substr(TABLE_FIRST_ENTRY + TABLE_ENTRY_LENGTH * i, kH6));
    if (!entry) return std::nullopt;
    entries.push_back(*entry);
  }
  return entries;
}

// The fields after the 'N'; `tail` starts at the 'N' and holds the rest of the record.
static std::optional<TableBlock> TableFields(std::string_view tail, std::size_t n) {
  auto count_direction = Flag(tail[kTabCountDirection]);
  auto distribution = Flag(tail[kTabDistribution]);
  auto table_type = Flag(tail[kTabTableType]);
  auto position_width = Field1(tail[kTabPositionWidth], POSITION_WIDTH_MIN, POSITION_WIDTH_MAX);
  auto start_mode = Flag(tail[kTabStartMode]);
  auto turns = DecodeDigits(tail.substr(kTabTurns, kH2));
  auto travel = Flag(tail[kTabTravel]);
  if (!count_direction || !distribution || !table_type || !position_width || !start_mode || !turns ||
      !travel)
    return std::nullopt;
  return TableBlock{.position_width = *position_width,
                    .count_direction = *count_direction,
                    .start_mode = *start_mode,
                    .table_type = *table_type,
                    .travel_to_centre = *travel,
                    .distribution = *distribution,
                    .position_count = static_cast<std::int32_t>(n),
                    .turn_count = static_cast<std::int32_t>(*turns) + 1};
}

std::optional<TableRecord> DecodeTableRecord(std::string_view chars) {
  if (chars.size() < TABLE_RECORD_FIXED_LENGTH) return std::nullopt;
  const std::size_t entry_chars = chars.size() - TABLE_RECORD_FIXED_LENGTH;
  const std::size_t n = entry_chars / TABLE_ENTRY_LENGTH;
  // A table of no positions is a valid reply: the 'N' right after the 'M'.
  if (entry_chars % TABLE_ENTRY_LENGTH != 0 || n > ANGLE_TABLE_SIZE) return std::nullopt;
  const std::string_view tail = chars.substr(TABLE_FIRST_ENTRY + TABLE_ENTRY_LENGTH * n);
  if (chars[NAME_LENGTH] != TABLE_START || tail.front() != TABLE_END || tail[kTabEnd] != END_SIGN)
    return std::nullopt;
  auto block = TableFields(tail, n);
  auto entries = TableEntries(chars, n);
  if (!block || !entries) return std::nullopt;
  return TableRecord{DecodeName(chars.substr(0, NAME_LENGTH)), *block, std::move(*entries)};
}

bool RecordDecodes(BlockKind kind, std::string_view chars) {
  switch (kind) {
    case BlockKind::Ramp: return DecodeRampRecord(chars).has_value();
    case BlockKind::SwitchPoints: return DecodeSwitchPointRecord(chars).has_value();
    case BlockKind::Table: return DecodeTableRecord(chars).has_value();
  }
  return false;
}

std::int16_t AngleTablePrepare(const TableBlock& block, AngleTable& angles, std::int16_t prepared_count) {
  const std::int32_t count =
      std::clamp<std::int32_t>(block.position_count, 0, static_cast<std::int32_t>(ANGLE_TABLE_SIZE));
  const auto used = static_cast<std::size_t>(count);
  if (block.distribution == 0) {
    const double span = static_cast<double>(block.turn_count) * INCREMENTS_PER_TURN;
    // Through 64 bits: a damaged turn count gives a wrong value, never an out-of-range conversion.
    for (std::size_t i = 0; i < used; ++i)
      angles[i] = static_cast<std::int32_t>(static_cast<std::int64_t>(static_cast<double>(i) / count * span));
    std::fill(angles.begin() + count, angles.end(), ANGLE_UNSET);
  } else {
    if (count < prepared_count) std::fill(angles.begin() + count, angles.end(), ANGLE_UNSET);
    // A typed position beyond the turns (they were lowered after it was typed) is no position of this
    // table: it goes as the entries past a lowered count go, so that it is never saved or sent.
    const std::int64_t largest = LargestPositionValue(block.turn_count);
    std::replace_if(
        angles.begin(), angles.begin() + count, [largest](std::int32_t angle) { return angle > largest; },
        ANGLE_UNSET);
  }
  return static_cast<std::int16_t>(count);
}

}  // namespace protocol
