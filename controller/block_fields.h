#pragma once
// A parameter block as named fields, in file order: what people read of a block (qtctl's show) and
// the field-by-field comparison of two blocks of a kind, from two files, or a file and the
// controller, or what was sent and what the controller then holds.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "controller/parameter_files.h"

namespace controller {

// A block as the controller holds it: a file's block with the record's own fields, the name the
// controller keeps it under and, for the ramp, the gain the controller takes ready-made.
struct RecordBlock {
  FileBlock block;
  std::string name;
  std::int16_t kv_factor = protocol::KV_FACTOR_INITIAL;
};

struct BlockField {
  std::string name;       // "max_speed", "L1_position", "AngleTable position 3"
  std::string value;      // a number, or for the record's name the name itself
  bool is_text = false;   // the value is no number (the name)
  std::string_view unit;  // "rpm", "ms"; empty where there is none
};

// The fields of a file's block; a table's angle table follows its header as numbered entries, as
// many as position_count. An entry that is not set shows as -1.
std::vector<BlockField> FileBlockFields(const FileBlock& block);
// The same, after the record's name, and for the ramp its kv_factor last.
std::vector<BlockField> RecordBlockFields(const RecordBlock& block);

struct FieldDifference {
  std::string name;
  std::string first, second;  // "-" where only the other block has the field (an angle past a count)
  bool is_text = false;
};

// The fields that differ, in file order; empty when the blocks are the same. Both lists must be of
// one kind.
std::vector<FieldDifference> CompareFields(const std::vector<BlockField>& first,
                                           const std::vector<BlockField>& second);

}  // namespace controller
