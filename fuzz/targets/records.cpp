// The three record decoders as the tool stores a received record: bytes as they come off the line,
// of any length. A refused record leaves the working copies as they were; a stored one is the record
// decoded, each two-way field 1 where the record holds anything but '0', and encodes back to the same
// characters apart from those fields and the fields the controller fills in and the tool does not
// read (there the encoder writes its own canonical characters).
#include "protocol/records.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input.h"
#include "protocol/block_limits.h"
#include "protocol/digits.h"
#include "protocol/ramp_math.h"
#include "tool/config.h"
#include "tool/parameter_blocks.h"
#include "tool/session.h"

namespace {

using protocol::BlockKind;
using protocol::NAME_LENGTH;

// The name field as the encoder writes it back: every place after the first '^' is a '^'.
void CanonicalName(std::string& chars) {
  const std::size_t pad = std::string_view(chars).substr(0, NAME_LENGTH).find(protocol::NAME_PAD);
  if (pad != std::string::npos)
    std::fill(chars.begin() + static_cast<std::ptrdiff_t>(pad), chars.begin() + NAME_LENGTH,
              protocol::NAME_PAD);
}

void Put(std::string& chars, std::size_t offset, std::string_view field) {
  chars.replace(offset, field.size(), field);
}

// A two-way field as the screens show it and the tool sends it back: '1' for anything but '0'.
void CanonicalTwoWay(std::string& chars, std::size_t offset) {
  if (chars[offset] != protocol::DIGIT_ZERO) chars[offset] = '1';
}

// The stored value of a two-way field whose record value was `decoded`.
bool StoredAsShown(std::int32_t stored, std::int32_t decoded) { return stored == (decoded != 0 ? 1 : 0); }

// An H6 field the decoder reads only `read` digits of, or as unset when it starts with '?'.
void CanonicalH6(std::string& chars, std::size_t offset, std::size_t read) {
  if (chars[offset] == protocol::UNSET_DIGIT) return Put(chars, offset, protocol::UNSET_H6);
  Put(chars, offset, std::string(6 - read, '0'));
}

std::string CanonicalRamp(std::string chars, const protocol::RampRecord& record) {
  Put(chars, 8,
      protocol::EncodeDigits(static_cast<std::uint32_t>(protocol::target_period(record.block.target_speed)),
                             4));
  Put(chars, 34, "0");
  Put(chars, 36, "0000");
  CanonicalTwoWay(chars, 20);
  CanonicalTwoWay(chars, 33);
  return chars;
}

std::string CanonicalSwitchPoints(std::string chars) {
  for (std::size_t i = 0; i < 4; ++i) {
    CanonicalH6(chars, 8 + 7 * i, 4);
    CanonicalTwoWay(chars, 14 + 7 * i);
  }
  Put(chars, 36, "E");
  return chars;
}

std::string CanonicalTable(std::string chars, const protocol::TableRecord& record) {
  const std::size_t n = record.entries.size();
  for (std::size_t i = 0; i < n; ++i) CanonicalH6(chars, protocol::TABLE_FIRST_ENTRY + 6 * i, 5);
  const std::size_t tail = protocol::TABLE_FIRST_ENTRY + 6 * n;
  Put(chars, tail + 6, protocol::EncodeDigits(static_cast<std::uint32_t>(n), 3));
  Put(chars, tail + 12,
      protocol::EncodeDigits(static_cast<std::uint32_t>(record.block.turn_count) * 4096, 6));
  Put(chars, tail + 18, "00000");
  for (const std::size_t two_way : {1, 2, 3, 5, 11}) CanonicalTwoWay(chars, tail + two_way);
  return chars;
}

// A name with a '.' in it travels only up to the '.', so its record cannot come back the same.
bool NameTravelsWhole(std::string_view name) { return name.find('.') == std::string_view::npos; }

std::string FileNameOf(const std::string& name, BlockKind kind) {
  return name + "." + std::string(protocol::Extension(kind));
}

void CheckRamp(std::string_view chars, const tool::ParameterBlocks& before) {
  const auto record = protocol::DecodeRampRecord(chars);
  const tool::ParameterBlocks& now = tool::Blocks();
  if (!record) return;
  protocol::RampBlock choices_apart = now.ramp;
  choices_apart.release_control = record->block.release_control;
  choices_apart.switch_off_mode = record->block.switch_off_mode;
  FUZZ_CHECK(choices_apart == record->block && now.kv_factor == record->kv_factor);
  FUZZ_CHECK(StoredAsShown(now.ramp.release_control, record->block.release_control));
  FUZZ_CHECK(StoredAsShown(now.ramp.switch_off_mode, record->block.switch_off_mode));
  FUZZ_CHECK(now.file_names[0] == FileNameOf(record->name, BlockKind::Ramp));
  tool::ParameterBlocks rest = now;
  rest.ramp = before.ramp, rest.kv_factor = before.kv_factor, rest.file_names[0] = before.file_names[0];
  FUZZ_CHECK(rest == before);
  if (!NameTravelsWhole(record->name)) return;
  std::string canonical = CanonicalRamp(std::string(chars), *record);
  CanonicalName(canonical);
  FUZZ_CHECK(protocol::EncodeRampRecord(record->name, now.ramp, record->kv_factor) == canonical);
}

void CheckSwitchPoints(std::string_view chars, const tool::ParameterBlocks& before) {
  const auto record = protocol::DecodeSwitchPointRecord(chars);
  const tool::ParameterBlocks& now = tool::Blocks();
  if (!record) return;
  for (std::size_t i = 0; i < 4; ++i) {
    FUZZ_CHECK(now.switch_points.points[i].position == record->block.points[i].position);
    FUZZ_CHECK(StoredAsShown(now.switch_points.points[i].logic, record->block.points[i].logic));
  }
  FUZZ_CHECK(now.file_names[1] == FileNameOf(record->name, BlockKind::SwitchPoints));
  tool::ParameterBlocks rest = now;
  rest.switch_points = before.switch_points, rest.file_names[1] = before.file_names[1];
  FUZZ_CHECK(rest == before);
  if (!NameTravelsWhole(record->name)) return;
  std::string canonical = CanonicalSwitchPoints(std::string(chars));
  CanonicalName(canonical);
  FUZZ_CHECK(protocol::EncodeSwitchPointRecord(record->name, now.switch_points) == canonical);
}

void CheckTable(std::string_view chars, const tool::ParameterBlocks& before) {
  const auto record = protocol::DecodeTableRecord(chars);
  const tool::ParameterBlocks& now = tool::Blocks();
  if (!record) return;
  const std::size_t n = record->entries.size();
  FUZZ_CHECK(n <= protocol::ANGLE_TABLE_SIZE);
  const protocol::TableBlock& got = now.table;
  const protocol::TableBlock& sent = record->block;
  FUZZ_CHECK(got.position_width == sent.position_width && got.turn_count == sent.turn_count &&
             got.position_count == static_cast<std::int32_t>(n));
  FUZZ_CHECK(StoredAsShown(got.count_direction, sent.count_direction) &&
             StoredAsShown(got.start_mode, sent.start_mode) &&
             StoredAsShown(got.table_type, sent.table_type) &&
             StoredAsShown(got.travel_to_centre, sent.travel_to_centre) &&
             StoredAsShown(got.distribution, sent.distribution));
  // Every position in use lies on the table's turns.
  FUZZ_CHECK(std::all_of(record->entries.begin(), record->entries.end(), [&](std::int32_t entry) {
    return entry == protocol::ANGLE_UNSET || (entry >= 0 && entry < got.turn_count * 4096);
  }));
  FUZZ_CHECK(std::equal(record->entries.begin(), record->entries.end(), now.angle_table.begin()));
  FUZZ_CHECK(std::all_of(now.angle_table.begin() + static_cast<std::ptrdiff_t>(n), now.angle_table.end(),
                         [](std::int32_t entry) { return entry == protocol::ANGLE_UNSET; }));
  FUZZ_CHECK(now.file_names[2] == FileNameOf(record->name, BlockKind::Table));
  tool::ParameterBlocks rest = now;
  rest.table = before.table, rest.angle_table = before.angle_table,
  rest.prepared_count = before.prepared_count;
  rest.file_names[2] = before.file_names[2];
  FUZZ_CHECK(rest == before);
  if (!NameTravelsWhole(record->name)) return;
  protocol::AngleTable angles{};
  std::copy(record->entries.begin(), record->entries.end(), angles.begin());
  std::string canonical = CanonicalTable(std::string(chars), *record);
  CanonicalName(canonical);
  FUZZ_CHECK(protocol::EncodeTableRecord(record->name, now.table, angles) == canonical);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::FuzzInput input(data, size);
  const std::uint8_t choice = input.Byte();
  const auto kind = protocol::kAllBlockKinds[choice % 3];
  const tool::ToolSession session(choice & 0x80 ? tool::kQtemProfile : tool::kQtamProfile);
  const std::string_view chars = input.RestAsText();

  const tool::ParameterBlocks before = tool::Blocks();
  const int stored = tool::DecodeRecord(kind, chars);
  const bool has_block = kind != BlockKind::Ramp || tool::Tool().profile->has_ramp_block;
  FUZZ_CHECK(stored == (has_block && protocol::RecordWithinLimits(kind, chars) ? 1 : 0));
  if (!stored) {
    FUZZ_CHECK(tool::Blocks() == before);
    return 0;
  }
  switch (kind) {
    case BlockKind::Ramp:
      CheckRamp(chars, before);
      break;
    case BlockKind::SwitchPoints:
      CheckSwitchPoints(chars, before);
      break;
    case BlockKind::Table:
      CheckTable(chars, before);
      break;
  }
  return 0;
}
