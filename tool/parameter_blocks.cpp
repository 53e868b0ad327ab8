/*
 * Moves parameter blocks between the session's working copies and the character records used for
 * files and the controller. EncodeRecord reads a working copy, while DecodeRecord picks a store
 * function that checks the whole record before it writes. The accessors all go through Blocks(),
 * so each call needs an active session and throws without one.
 */
#include "tool/parameter_blocks.h"

#include <algorithm>

#include "protocol/block_limits.h"
#include "protocol/records.h"
#include "tool/config.h"
#include "tool/session.h"

namespace tool {

namespace {

bool HasBlock(BlockKind kind) { return kind != BlockKind::Ramp || Tool().profile->has_ramp_block; }

// The name is neither cut nor padded here: "ABC" with extension "RPM" gives "ABC.RPM".
std::string FileNameFor(std::string_view name, BlockKind kind) {
  std::string file(name);
  file += '.';
  file += protocol::Extension(kind);
  return file;
}

// Each decoder works on a temporary; the working copy changes only once the record is known whole
// and within what the blocks hold. Its choices are taken as the screens show them.
int StoreRamp(std::string_view chars) {
  auto record = protocol::DecodeRampRecord(chars);
  if (!record || protocol::OutOfRange(record->block)) return 0;
  protocol::TakeTwoWayFieldsAsShown(record->block);
  Blocks().ramp = record->block;
  // The gain travels in the record beside the block, so both are replaced together.
  Blocks().kv_factor = record->kv_factor;
  file_name(BlockKind::Ramp) = FileNameFor(record->name, BlockKind::Ramp);
  return 1;
}

int StoreSwitchPoints(std::string_view chars) {
  auto record = protocol::DecodeSwitchPointRecord(chars);
  if (!record) return 0;
  protocol::TakeTwoWayFieldsAsShown(record->block);
  Blocks().switch_points = record->block;
  file_name(BlockKind::SwitchPoints) = FileNameFor(record->name, BlockKind::SwitchPoints);
  return 1;
}

int StoreTable(std::string_view chars) {
  auto record = protocol::DecodeTableRecord(chars);
  if (!record || protocol::OutOfRange(record->block, record->entries)) return 0;
  protocol::TakeTwoWayFieldsAsShown(record->block);
  // Not a plain assignment of the block: the angle entries and the prepared count have to change
  // with it.
  TakeTable(record->block, record->entries);
  file_name(BlockKind::Table) = FileNameFor(record->name, BlockKind::Table);
  return 1;
}

}  // namespace

ParameterBlocks& Blocks() { return Session().blocks; }

// The reference points into the active session's state: assigning to it renames the working copy,
// and it must not be kept past the session's end.
std::string& file_name(BlockKind kind) { return Blocks().file_names[protocol::KindIndex(kind)]; }

std::string& device_version() { return Blocks().device_version; }

std::int16_t& prepared_count() { return Blocks().prepared_count; }

void AngleTablePrepare() {
  ParameterBlocks& blocks = Blocks();
  // The count from the last preparation goes in and the returned one replaces it, ready for the
  // next call.
  blocks.prepared_count = protocol::AngleTablePrepare(blocks.table, blocks.angle_table, blocks.prepared_count);
}

void TakeTable(const protocol::TableBlock& block, std::span<const std::int32_t> entries) {
  ParameterBlocks& blocks = Blocks();
  // Surplus entries are dropped rather than written past the array. With 5 entries, slots 0 to 4
  // are copied, the rest become unset and prepared_count is 5.
  const std::size_t count = std::min(entries.size(), blocks.angle_table.size());
  blocks.table = block;
  std::copy_n(entries.begin(), count, blocks.angle_table.begin());
  std::fill(blocks.angle_table.begin() + static_cast<std::ptrdiff_t>(count), blocks.angle_table.end(),
            protocol::ANGLE_UNSET);
  blocks.prepared_count = static_cast<std::int16_t>(count);
}

std::string EncodeRecord(BlockKind kind) {
  if (!HasBlock(kind)) return {};
  const ParameterBlocks& blocks = Blocks();
  switch (kind) {
    case BlockKind::Ramp:
      return protocol::EncodeRampRecord(file_name(kind), blocks.ramp, blocks.kv_factor);
    case BlockKind::SwitchPoints:
      return protocol::EncodeSwitchPointRecord(file_name(kind), blocks.switch_points);
    case BlockKind::Table:
      // The table block may have been edited since the last preparation. `blocks` is a reference,
      // so the encoder below sees the prepared angle table.
      AngleTablePrepare();
      return protocol::EncodeTableRecord(file_name(kind), blocks.table, blocks.angle_table);
  }
  return {};
}

int DecodeRecord(BlockKind kind, std::string_view chars) {
  if (!HasBlock(kind)) return 0;
  switch (kind) {
    case BlockKind::Ramp: return StoreRamp(chars);
    case BlockKind::SwitchPoints: return StoreSwitchPoints(chars);
    case BlockKind::Table: return StoreTable(chars);
  }
  return 0;
}

}  // namespace tool
