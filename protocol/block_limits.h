#pragma once
// What each field of a parameter block may hold, for blocks that come from a file or from the line:
// the values that its record field carries as the same number that the screens show and the
// controller takes. The loads, the receives and every send from a command line take a block only
// within these limits, so that nothing goes to a controller that its record cannot carry, and every
// block that the programs write passes again.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "protocol/blocks.h"

namespace protocol {

// A field whose value lies outside what it may hold.
struct FieldOutOfRange {
  std::string field;  // the block's field name; an angle as "AngleTable position 3" (counted from 1)
  std::int64_t value;
  std::string allowed;  // "1..256"; an angle also allows -1, not set: "-1, 0..4095"
  bool operator==(const FieldOutOfRange&) const = default;
};

// One line for people: "turn_count is 100000, allowed 1..256".
std::string Describe(const FieldOutOfRange& problem);

// The first field in file order that lies outside its limits; nothing when the block is within them.
// The choice fields are not looked at: TakeTwoWayFieldsAsShown gives every value of theirs a meaning.
std::optional<FieldOutOfRange> OutOfRange(const RampBlock& block);
// `angles` holds the entries in use from the first one on; they are looked at only once the header
// is within its limits.
std::optional<FieldOutOfRange> OutOfRange(const TableBlock& block, std::span<const std::int32_t> angles);

// A two-way field (a choice, a switch point's logic) that holds another value than 0 or 1 becomes 1:
// the screens show every value but 0 as the second choice, and the block is to be sent as shown.
void TakeTwoWayFieldsAsShown(RampBlock& block);
void TakeTwoWayFieldsAsShown(SwitchPointBlock& block);
void TakeTwoWayFieldsAsShown(TableBlock& block);

// Whether the record decodes and its block lies within the limits.
bool RecordWithinLimits(BlockKind kind, std::string_view chars);

}  // namespace protocol
