/*
 * Flattens a parameter block into an ordered list of named text values and finds the differences
 * between two such lists. FileBlockFields picks the helper for the block's kind, and
 * RecordBlockFields builds on its result. CompareFields sees only the lists, so a field's name is
 * its identity: it must be unique within a list and spelled alike in both.
 */
#include "controller/block_fields.h"

#include <algorithm>
#include <map>

namespace controller {
namespace {

using protocol::BlockKind;

// The unit is kept as a view, so it must outlive the field; the callers here pass string literals.
BlockField Number(std::string name, std::int64_t value, std::string_view unit = {}) {
  return {std::move(name), std::to_string(value), false, unit};
}

void AddRamp(const protocol::RampBlock& ramp, std::vector<BlockField>& out) {
  out.push_back(Number("max_speed", ramp.max_speed, "rpm"));
  out.push_back(Number("target_speed", ramp.target_speed, "rpm"));
  out.push_back(Number("lag_distance", ramp.lag_distance, "quarter degrees"));
  out.push_back(Number("release_control", ramp.release_control));
  out.push_back(Number("settling_time", ramp.settling_time, "ms"));
  out.push_back(Number("switch_off_mode", ramp.switch_off_mode));
  out.push_back(Number("standstill_factor", ramp.standstill_factor));
}

void AddSwitchPoints(const protocol::SwitchPointBlock& block, std::vector<BlockField>& out) {
  // The names follow the order of the points array, which may hold no more than these four
  // entries, or the loop would read past the names.
  constexpr std::string_view kNames[] = {"L1", "L2", "R1", "R2"};
  for (std::size_t i = 0; i < block.points.size(); ++i) {
    const std::string name(kNames[i]);
    out.push_back(Number(name + "_logic", block.points[i].logic));
    out.push_back(Number(name + "_position", block.points[i].position));
  }
}

void AddTable(const TableFileContents& table, std::vector<BlockField>& out) {
  const protocol::TableBlock& header = table.block;
  out.push_back(Number("position_width", header.position_width));
  out.push_back(Number("count_direction", header.count_direction));
  out.push_back(Number("start_mode", header.start_mode));
  out.push_back(Number("table_type", header.table_type));
  out.push_back(Number("travel_to_centre", header.travel_to_centre));
  out.push_back(Number("distribution", header.distribution));
  out.push_back(Number("position_count", header.position_count));
  out.push_back(Number("turn_count", header.turn_count));
  // The listed position_count stays as stored, but the loop's bound is held to the angles present:
  // a count of -1 lists none, and one above the array's size stops at its last entry.
  const auto count = static_cast<std::size_t>(
      std::clamp<std::int32_t>(header.position_count, 0, static_cast<std::int32_t>(table.angles.size())));
  for (std::size_t i = 0; i < count; ++i)
    out.push_back(Number("AngleTable position " + std::to_string(i + 1), table.angles[i], "increments"));
}

}  // namespace

std::vector<BlockField> FileBlockFields(const FileBlock& block) {
  std::vector<BlockField> fields;
  switch (block.kind) {
    case BlockKind::Ramp:
      AddRamp(block.ramp, fields);
      break;
    case BlockKind::SwitchPoints:
      AddSwitchPoints(block.switch_points, fields);
      break;
    case BlockKind::Table:
      AddTable(block.table, fields);
      break;
  }
  return fields;
}

std::vector<BlockField> RecordBlockFields(const RecordBlock& block) {
  std::vector<BlockField> fields{{"name", block.name, true, {}}};
  for (BlockField& field : FileBlockFields(block.block)) fields.push_back(std::move(field));
  if (block.block.kind == BlockKind::Ramp) fields.push_back(Number("kv_factor", block.kv_factor));
  return fields;
}

// Fields are matched by name, so that a table of another count still lines up entry by entry.
std::vector<FieldDifference> CompareFields(const std::vector<BlockField>& first,
                                           const std::vector<BlockField>& second) {
  // Keys and pointers refer into the second list, which must stay unchanged while the map is in
  // use.
  std::map<std::string_view, const BlockField*> by_name;
  for (const BlockField& field : second) by_name.emplace(field.name, &field);
  std::vector<FieldDifference> differences;
  for (const BlockField& field : first) {
    const auto other = by_name.find(field.name);
    if (other == by_name.end()) {
      differences.push_back({field.name, field.value, "-", field.is_text});
      continue;
    }
    if (other->second->value != field.value)
      differences.push_back({field.name, field.value, other->second->value, field.is_text});
    // Matched fields leave the map whether equal or not, so what remains exists only in the second
    // list.
    by_name.erase(other);
  }
  // Walks the list, not the map, whose text order would put position 10 before position 2. With
  // counts 2 and 4, position_count differs first, then positions 3 and 4 follow with "-" as their
  // first value.
  for (const BlockField& field : second)
    if (by_name.contains(field.name)) differences.push_back({field.name, "-", field.value, field.is_text});
  return differences;
}

}  // namespace controller
