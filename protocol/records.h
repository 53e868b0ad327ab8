#pragma once
// The character records in which the controller exchanges its parameter blocks, in both directions.
// Encoding never fails (values too wide for a field keep their low digits). Decoding takes characters
// from the line and yields a complete block or nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/blocks.h"

namespace protocol {

inline constexpr std::size_t NAME_LENGTH = 8;
inline constexpr std::size_t RAMP_RECORD_LENGTH = 41;
inline constexpr std::size_t SWITCH_POINT_RECORD_LENGTH = 37;
inline constexpr std::size_t TABLE_RECORD_FIXED_LENGTH = 33;  // plus 6 per position
inline constexpr std::size_t TABLE_ENTRY_LENGTH = 6;
// A table record's entries stand between these two letters; TABLE_START follows the name.
inline constexpr char TABLE_START = 'M';
inline constexpr char TABLE_END = 'N';
inline constexpr std::size_t TABLE_FIRST_ENTRY = NAME_LENGTH + 1;
// The controller's version characters ahead of every record it sends.
inline constexpr std::size_t VERSION_LENGTH = 6;

constexpr std::size_t TableRecordLength(std::size_t position_count) {
  return TABLE_RECORD_FIXED_LENGTH + TABLE_ENTRY_LENGTH * position_count;
}

struct RampRecord {
  std::string name;  // up to 8 characters, no extension
  RampBlock block;
  std::int16_t kv_factor = KV_FACTOR_INITIAL;
};

struct SwitchPointRecord {
  std::string name;
  SwitchPointBlock block;
};

struct TableRecord {
  std::string name;
  TableBlock block;                    // block.position_count == entries.size()
  std::vector<std::int32_t> entries;   // the angle table's entries in use; ANGLE_UNSET where not set
};

// `name` is a file name or its name part: only the characters before the first '.' travel.
// The ramp record carries target_period, computed here from target_speed; kv_factor is sent as given.
std::string EncodeRampRecord(std::string_view name, const RampBlock& block, std::int16_t kv_factor);
std::string EncodeSwitchPointRecord(std::string_view name, const SwitchPointBlock& block);
// Sends the first position_count entries (at most the table's 1440) as they stand: the caller runs
// AngleTablePrepare first.
std::string EncodeTableRecord(std::string_view name, const TableBlock& block, const AngleTable& angles);

std::optional<RampRecord> DecodeRampRecord(std::string_view chars);
std::optional<SwitchPointRecord> DecodeSwitchPointRecord(std::string_view chars);
// position_count comes from the record's length; it may be 0.
std::optional<TableRecord> DecodeTableRecord(std::string_view chars);
// Whether `chars` decode as a record of this kind.
bool RecordDecodes(BlockKind kind, std::string_view chars);

// Brings the angle table in line with the table block and returns the new prepared count (the
// position_count it was prepared for). Even distribution recomputes every entry in use; a typed table
// loses the entries past a lowered count and the positions beyond its turns.
std::int16_t AngleTablePrepare(const TableBlock& block, AngleTable& angles, std::int16_t prepared_count);

}  // namespace protocol
