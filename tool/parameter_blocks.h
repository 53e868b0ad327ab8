#pragma once
// The tool's working copies of the controller's parameter blocks: one of each for the whole run, changed
// by the editors, stored in files and exchanged with the controller as character records.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "protocol/blocks.h"

namespace tool {

using protocol::BlockKind;

struct ParameterBlocks {
  protocol::RampBlock ramp;  // QTAM builds only
  std::int16_t kv_factor = protocol::KV_FACTOR_INITIAL;
  protocol::SwitchPointBlock switch_points;
  protocol::TableBlock table;
  protocol::AngleTable angle_table{};
  std::int16_t prepared_count = protocol::PREPARED_COUNT_INITIAL;  // position_count at the last preparation
  // Per kind: up to 8 name characters, '.', the extension.
  std::array<std::string, 3> file_names{"--------.RPM", "--------.SPM", "--------.TBM"};
  std::string device_version = "******";  // the controller's software version, from the last receive
  bool operator==(const ParameterBlocks&) const = default;
};

// The working copies of the active ToolSession (tool/session.h), with the defaults at its start.
ParameterBlocks& Blocks();

std::string& file_name(BlockKind kind);
std::string& device_version();
std::int16_t& prepared_count();

// Brings the working angle table in line with the working table block.
void AngleTablePrepare();

// Takes a loaded or received table as the working copy: the entries past its count become unset and
// the table counts as prepared for its count, so that raising the count later shows and sends unset
// entries, never the positions of an earlier table.
void TakeTable(const protocol::TableBlock& block, std::span<const std::int32_t> entries);

// The record of the working copy of `kind`; for the table the angle table is prepared first. Empty for the
// ramp block in a build without one.
std::string EncodeRecord(BlockKind kind);

// Stores a received record into the working copy of `kind` and its file name: 1 when the record was
// complete, valid and within the blocks' limits, 0 (nothing changed) otherwise. Its two-way fields are
// stored as the screens show them. device_version is the caller's: it comes ahead of the record.
int DecodeRecord(BlockKind kind, std::string_view chars);

}  // namespace tool
