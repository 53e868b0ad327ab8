// The blocks as named fields and their comparison: every field of every block, changed alone, is
// reported by its own name with both values, and nothing else is.
#include "controller/block_fields.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controller/block_transfers.h"
#include "protocol/ramp_math.h"

namespace controller {
namespace {

using protocol::BlockKind;

// In order: max_speed, target_speed, lag_distance, release_control, settling_time, switch_off_mode
// and standstill_factor. The "before" texts in Changes() repeat these values, so the two must be
// changed together.
FileBlock Ramp() {
  FileBlock block;
  block.kind = BlockKind::Ramp;
  block.ramp = {500, 100, 100, 0, 20, 1, 2};
  return block;
}

FileBlock SwitchPoints() {
  FileBlock block;
  block.kind = BlockKind::SwitchPoints;
  // Pairs of logic and position, in the order L1, L2, R1, R2. The four positions differ, so a
  // field read from the wrong point would show.
  block.switch_points.points = {{{0, 1}, {1, 2}, {0, 3}, {1, 4}}};
  return block;
}

FileBlock Table() {
  FileBlock block;
  block.kind = BlockKind::Table;
  // Distribution 1 keeps the angles as typed, the next number is the count of 12 positions, and
  // the last is 2 turns. The loop fills just those 12 entries with 0, 100 and so on up to 1100.
  block.table.block = {1, 0, 0, 0, 0, 1, 12, 2};
  for (std::size_t i = 0; i < 12; ++i) block.table.angles[i] = static_cast<std::int32_t>(100 * i);
  return block;
}

// One row of the parameterized test. The base is a function, not a block, so the test builds a
// fresh one for itself and applies the change to a copy.
struct SingleChange {
  std::string field;
  std::function<FileBlock()> base;
  std::function<void(FileBlock&)> change;
  std::string before, after;
};

// GoogleTest finds this through the parameter's namespace and prints the field name for a failing
// row, instead of the raw bytes of the struct.
void PrintTo(const SingleChange& change, std::ostream* os) { *os << change.field; }

class SingleFieldChange : public testing::TestWithParam<SingleChange> {};

TEST_P(SingleFieldChange, IsReportedByItsNameWithBothValues) {
  const SingleChange& c = GetParam();
  const FileBlock first = c.base();
  FileBlock second = first;
  c.change(second);
  const auto differences = CompareFields(FileBlockFields(first), FileBlockFields(second));
  // Must stop the test when the count is wrong, because the lines below index the first
  // difference.
  ASSERT_EQ(differences.size(), 1u);
  EXPECT_EQ(differences[0].name, c.field);
  EXPECT_EQ(differences[0].first, c.before);
  EXPECT_EQ(differences[0].second, c.after);
  // The changed block against itself: equal values must give no entry at all, even when they are
  // not the defaults.
  EXPECT_TRUE(CompareFields(FileBlockFields(second), FileBlockFields(second)).empty());
}

// position_count has no row here: changing it also changes which angle entries are listed, so more
// than one difference comes out. A test of its own covers it further down.
std::vector<SingleChange> Changes() {
  return {
      {"max_speed", Ramp, [](FileBlock& b) { b.ramp.max_speed = 600; }, "500", "600"},
      {"target_speed", Ramp, [](FileBlock& b) { b.ramp.target_speed = 99; }, "100", "99"},
      {"lag_distance", Ramp, [](FileBlock& b) { b.ramp.lag_distance = 7; }, "100", "7"},
      {"release_control", Ramp, [](FileBlock& b) { b.ramp.release_control = 1; }, "0", "1"},
      {"settling_time", Ramp, [](FileBlock& b) { b.ramp.settling_time = 21; }, "20", "21"},
      {"switch_off_mode", Ramp, [](FileBlock& b) { b.ramp.switch_off_mode = 0; }, "1", "0"},
      {"standstill_factor", Ramp, [](FileBlock& b) { b.ramp.standstill_factor = 7; }, "2", "7"},
      {"L1_logic", SwitchPoints, [](FileBlock& b) { b.switch_points.points[0].logic = 1; }, "0", "1"},
      {"L1_position", SwitchPoints, [](FileBlock& b) { b.switch_points.points[0].position = 9; }, "1", "9"},
      {"L2_logic", SwitchPoints, [](FileBlock& b) { b.switch_points.points[1].logic = 0; }, "1", "0"},
      {"L2_position", SwitchPoints, [](FileBlock& b) { b.switch_points.points[1].position = 65535; }, "2",
       "65535"},
      {"R1_logic", SwitchPoints, [](FileBlock& b) { b.switch_points.points[2].logic = 1; }, "0", "1"},
      {"R1_position", SwitchPoints, [](FileBlock& b) { b.switch_points.points[2].position = 0; }, "3", "0"},
      {"R2_logic", SwitchPoints, [](FileBlock& b) { b.switch_points.points[3].logic = 0; }, "1", "0"},
      {"R2_position", SwitchPoints, [](FileBlock& b) { b.switch_points.points[3].position = 40; }, "4", "40"},
      {"position_width", Table, [](FileBlock& b) { b.table.block.position_width = 79; }, "1", "79"},
      {"count_direction", Table, [](FileBlock& b) { b.table.block.count_direction = 1; }, "0", "1"},
      {"start_mode", Table, [](FileBlock& b) { b.table.block.start_mode = 1; }, "0", "1"},
      {"table_type", Table, [](FileBlock& b) { b.table.block.table_type = 1; }, "0", "1"},
      {"travel_to_centre", Table, [](FileBlock& b) { b.table.block.travel_to_centre = 1; }, "0", "1"},
      {"distribution", Table, [](FileBlock& b) { b.table.block.distribution = 0; }, "1", "0"},
      {"turn_count", Table, [](FileBlock& b) { b.table.block.turn_count = 256; }, "2", "256"},
      {"AngleTable position 1", Table, [](FileBlock& b) { b.table.angles[0] = -1; }, "0", "-1"},
      {"AngleTable position 7", Table, [](FileBlock& b) { b.table.angles[6] = 8191; }, "600", "8191"},
      {"AngleTable position 12", Table, [](FileBlock& b) { b.table.angles[11] = 1101; }, "1100", "1101"},
  };
}

INSTANTIATE_TEST_SUITE_P(EveryField, SingleFieldChange, testing::ValuesIn(Changes()),
                         [](const testing::TestParamInfo<SingleChange>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and they must be unique. Without its blanks, "AngleTable
                           // position 7" becomes "AngleTableposition7".
                           std::string name = info.param.field;
                           std::erase(name, ' ');
                           return name;
                         });

TEST(BlockFields, EveryFieldOfABlockIsShownOnceInFileOrderWithItsUnit) {
  const auto ramp = FileBlockFields(Ramp());
  ASSERT_EQ(ramp.size(), 7u);
  EXPECT_EQ(ramp[0].name, "max_speed");
  EXPECT_EQ(ramp[0].unit, "rpm");
  EXPECT_EQ(ramp[4].unit, "ms");
  EXPECT_EQ(ramp[6].name, "standstill_factor");
  EXPECT_EQ(FileBlockFields(SwitchPoints()).size(), 8u);
  const auto table = FileBlockFields(Table());
  ASSERT_EQ(table.size(), 8u + 12u) << "the header, then one entry per position in use";
  EXPECT_EQ(table[8].name, "AngleTable position 1");
  // The twelfth angle, 100 × 11, so the list ends with the last position in use.
  EXPECT_EQ(table.back().value, "1100");
}

TEST(BlockFields, ATableOfAnotherCountDiffersInItsCountAndTheEntriesOnlyOneOfThemHas) {
  const FileBlock longer = Table();
  FileBlock shorter = longer;
  // Only the count changes; the angles 1000 and 1100 are still stored in positions 11 and 12. They
  // must drop out of the field list because the count is now 10, which makes three differences:
  // the count and two entries.
  shorter.table.block.position_count = 10;
  const auto differences = CompareFields(FileBlockFields(longer), FileBlockFields(shorter));
  ASSERT_EQ(differences.size(), 3u);
  EXPECT_EQ(differences[0].name, "position_count");
  EXPECT_EQ(differences[1].name, "AngleTable position 11");
  EXPECT_EQ(differences[1].first, "1000");
  EXPECT_EQ(differences[1].second, "-");
  EXPECT_EQ(differences[2].name, "AngleTable position 12");
  // With the arguments swapped, the dash for the absent entry moves to the other side.
  EXPECT_EQ(CompareFields(FileBlockFields(shorter), FileBlockFields(longer))[1].first, "-");
}

TEST(BlockFields, ARecordAlsoComparesItsNameAndTheRampsGain) {
  const RecordBlock sent = BlockForSending(Ramp(), "LINE1.RPM");
  RecordBlock stored = sent;
  stored.name = "MINE1";
  // Adding to a 16-bit value gives an int, hence the cast back. The gain is changed by hand here,
  // with the ramp fields left equal, to show that it is compared in its own right.
  stored.kv_factor = static_cast<std::int16_t>(sent.kv_factor + 1);
  const auto differences = CompareFields(RecordBlockFields(sent), RecordBlockFields(stored));
  ASSERT_EQ(differences.size(), 2u);
  EXPECT_EQ(differences[0].name, "name");
  EXPECT_TRUE(differences[0].is_text);
  EXPECT_EQ(differences[0].first, "LINE1.RPM");
  EXPECT_EQ(differences[1].name, "kv_factor");
}

// --- what goes out ----------------------------------------------------------------------------

TEST(BlockForSending, AnEvenTableGoesWithItsEntriesComputedAndATypedOneAsTyped) {
  // Four positions over one turn of 4096 increments lie 1024 apart, so entry 1 is 1024 and entry 3
  // is 3072. Table() had left 400 in entry 4, which must not go out once the count is 4.
  FileBlock even = Table();
  even.table.block.distribution = 0;
  even.table.block.position_count = 4;
  even.table.block.turn_count = 1;
  const RecordBlock sent = BlockForSending(even, "EVEN.TBM");
  EXPECT_EQ(sent.block.table.angles[1], 1024);
  EXPECT_EQ(sent.block.table.angles[3], 3072);
  EXPECT_EQ(sent.block.table.angles[4], protocol::ANGLE_UNSET) << "past the count";

  FileBlock typed = Table();
  // Two turns end at 8191, so 9000 goes out as unset, while the neighbouring 400 is kept as typed.
  typed.table.angles[5] = 9000;  // beyond two turns
  const RecordBlock typed_sent = BlockForSending(typed, "TYPED.TBM");
  EXPECT_EQ(typed_sent.block.table.angles[4], 400);
  EXPECT_EQ(typed_sent.block.table.angles[5], protocol::ANGLE_UNSET);
}

TEST(BlockForSending, TheRecordDecodesToTheBlockItCarries) {
  // A round trip through the encoded record for the three kinds of block. The name comes back
  // without its extension: "SET42.XXX" is decoded as "SET42".
  for (const FileBlock& block : {Ramp(), SwitchPoints(), Table()}) {
    const RecordBlock sent = BlockForSending(block, "SET42.XXX");
    const auto decoded = DecodeRecordBlock(block.kind, EncodeRecordBlock(sent));
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->name, "SET42");
    // The block as sent is the reference, not the one built above, since BlockForSending may
    // replace angle entries.
    EXPECT_TRUE(CompareFields(FileBlockFields(sent.block), FileBlockFields(decoded->block)).empty());
    // The gain is worked out from the ramp's own values, so it is checked for that kind alone.
    if (block.kind == BlockKind::Ramp) {
      EXPECT_EQ(decoded->kv_factor, protocol::kv_factor(block.ramp));
    }
  }
  // Text too short for a record must come back as a failure, not as a partly filled block.
  EXPECT_FALSE(DecodeRecordBlock(BlockKind::Ramp, "short"));
}

}  // namespace
}  // namespace controller
