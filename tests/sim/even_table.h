#pragma once
// A table record of evenly spread positions over one turn, for tests that need a controller with a
// given number of positions.
#include "protocol/records.h"

namespace sim::testing {

inline protocol::TableRecord EvenTable(int count, int start_mode) {
  protocol::TableRecord table;
  table.name = "TEST";
  table.block.position_count = count;
  table.block.start_mode = start_mode;
  protocol::AngleTable angles{};
  protocol::AngleTablePrepare(table.block, angles, 0);
  table.entries.assign(angles.begin(), angles.begin() + count);
  return table;
}

}  // namespace sim::testing
