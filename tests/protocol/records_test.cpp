/*
 * Turns ramp, switch point and angle table blocks into fixed-layout text records and back, and
 * prepares angle tables. Encoding is compared with literal records, decoding with hand-written
 * ones, and round trips join the two. Fields that can be derived from others are written by the
 * encoders but skipped by the decoders, so several records carry contradictory values there on
 * purpose. The literals are split at field borders, which makes them the easiest guide to the
 * layouts.
 */
#include "protocol/records.h"

#include <gtest/gtest.h>

#include "protocol/ramp_math.h"

namespace protocol {
namespace {

constexpr std::string_view kDefaultRamp = "--------008700040000101?4006400640000000E";

TEST(RampRecord, DefaultBlockWithItsComputedGainEncodesToTheKnownRecord) {
  RampBlock block;
  // The gain is passed in by the caller, while the encoder works out the period itself: the
  // default target speed of 100 gives 135, or 87h, seen as 0087.
  std::string record = EncodeRampRecord("--------.RPM", block, kv_factor(block));
  EXPECT_EQ(record, kDefaultRamp);
  EXPECT_EQ(record.size(), RAMP_RECORD_LENGTH);
}

TEST(RampRecord, EveryFieldLandsAtItsOwnOffset) {
  // The record's order is not the block's: period, gain and settling time come first, then the
  // switch-off mode, the speeds, the lag distance and the release control. Different values make
  // most swaps visible.
  RampBlock block{.max_speed = 0x1234,
                  .target_speed = 0x0005,
                  .lag_distance = 0x0ABC,
                  .release_control = 1,
                  .settling_time = 0x0DEF,
                  .switch_off_mode = 0,
                  .standstill_factor = 7};
  // target_period(5) = 2688 = 0A80h
  EXPECT_EQ(EncodeRampRecord("RAMP7", block, 0x0321),
            "RAMP7^^^" "0:80" "0321" "0=>?" "0" "1234" "0005" "0:;<" "1" "0" "7" "0000" "E");
}

TEST(RampRecord, DecodeReadsTheRecordsGainAndIgnoresPeriodAndFillers) {
  // Speeds of 500 and 100 with lag 100 would compute a gain of 4, so the 7 shows that the stored
  // gain is used. The question marks stand in the period and the two fillers.
  auto record = DecodeRampRecord("AB^^^^^^" "????" "0007" "0010" "1" "01?4" "0064" "0064" "1" "?" "5" "????" "E");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->name, "AB");
  EXPECT_EQ(record->kv_factor, 7);
  EXPECT_EQ(record->block, (RampBlock{.max_speed = 500,
                                      .target_speed = 100,
                                      .lag_distance = 100,
                                      .release_control = 1,
                                      .settling_time = 16,
                                      .switch_off_mode = 1,
                                      .standstill_factor = 5}));
}

TEST(RampRecord, RoundTripsEveryField) {
  RampBlock block{.max_speed = 3000,
                  .target_speed = 1,
                  .lag_distance = 400,
                  .release_control = 1,
                  .settling_time = 9999,
                  .switch_off_mode = 0,
                  .standstill_factor = 4};
  // The computed gain for this block would be 1, so 1234 can come back only from the record
  // itself.
  auto record = DecodeRampRecord(EncodeRampRecord("ROUND", block, 1234));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->name, "ROUND");
  EXPECT_EQ(record->block, block);
  EXPECT_EQ(record->kv_factor, 1234);
}

TEST(SwitchPointRecord, PositionsTravelAsPositionLessOneOrUnset) {
  SwitchPointBlock block;
  block.points = {SwitchPoint{1, 1}, SwitchPoint{0, 0}, SwitchPoint{1, 65535}, SwitchPoint{0, 0x1235}};
  std::string record = EncodeSwitchPointRecord("AB.SPM", block);
  EXPECT_EQ(record, "AB^^^^^^" "000000" "1" "??????" "0" "00??" "?>" "1" "001234" "0" "E");
  EXPECT_EQ(record.size(), SWITCH_POINT_RECORD_LENGTH);
  auto back = DecodeSwitchPointRecord(record);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, "AB");
  EXPECT_EQ(back->block, block);
}

TEST(SwitchPointRecord, DecodeTakesTheLastFourDigitsAndAQuestionMarkFirstAsUnset) {
  // 3?0009 is not unset, since its first character is not a question mark: the last four digits
  // give 9, and adding one gives position 10.
  auto record = DecodeSwitchPointRecord("ABCDEFGH" "000000" "0" "?00005" "1" "3?0009" "0" "??????" "1" "E");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->name, "ABCDEFGH");
  EXPECT_EQ(record->block.points[0], (SwitchPoint{0, 1}));
  EXPECT_EQ(record->block.points[1], (SwitchPoint{1, 0}));
  EXPECT_EQ(record->block.points[2], (SwitchPoint{0, 10}));
  EXPECT_EQ(record->block.points[3], (SwitchPoint{1, 0}));
}

// The single-character fields all have different values, so two of them swapped in a record cannot
// go unnoticed.
TableBlock DistinctTable() {
  return TableBlock{.position_width = 5,
                    .count_direction = 1,
                    .start_mode = 3,
                    .table_type = 2,
                    .travel_to_centre = 4,
                    .distribution = 6,
                    .position_count = 2,
                    .turn_count = 3};
}

// After N come direction, distribution, type, width, start mode, count, turns less one and travel
// to centre. The six digits after that are the turns times 4096: 3 * 4096 is 3000h.
TEST(TableRecord, FieldsAfterTheEntriesFollowTheControllersOrder) {
  AngleTable angles{};
  angles[0] = 0x12345;
  angles[1] = ANGLE_UNSET;
  angles[2] = 77;  // beyond position_count: not sent
  std::string record = EncodeTableRecord("TAB.TBM", DistinctTable(), angles);
  EXPECT_EQ(record, "TAB^^^^^" "M" "012345" "??????" "N" "1" "6" "2" "5" "3" "002" "02" "4" "003000" "00000" "E");
  EXPECT_EQ(record.size(), TableRecordLength(2));
}

TEST(TableRecord, LargeCountsUseTheirFullDigitWidths) {
  TableBlock block;
  block.position_count = 720;
  block.turn_count = 256;
  AngleTable angles{};
  std::string record = EncodeTableRecord("BIG", block, angles);
  ASSERT_EQ(record.size(), TableRecordLength(720));
  std::string_view tail = std::string_view(record).substr(9 + 6 * 720);
  EXPECT_EQ(tail.substr(6, 3), "2=0");
  EXPECT_EQ(tail.substr(9, 2), "??");
  EXPECT_EQ(tail.substr(12, 6), "100000");
}

TEST(TableRecord, DecodeCountsTheEntriesAndIgnoresTheRedundantFields) {
  // The H3 count, the largest position and the filler say something else: they are not read back.
  auto record = DecodeTableRecord("T^^^^^^^" "M" "?12345" "312345" "0000??" "N" "0" "1" "1" "O" "1" "999" "??" "1"
                                  "??????" "?????" "E");
  // The three entries are counted from the record's length, not from the 999. An entry starting
  // with a question mark is unset; otherwise its last five digits count, so 312345 gives 12345h.
  // The width O is 4Fh - 30h = 31.
  ASSERT_TRUE(record);
  EXPECT_EQ(record->name, "T");
  EXPECT_EQ(record->entries, (std::vector<std::int32_t>{ANGLE_UNSET, 0x12345, 0xFF}));
  EXPECT_EQ(record->block, (TableBlock{.position_width = 31,
                                       .count_direction = 0,
                                       .start_mode = 1,
                                       .table_type = 1,
                                       .travel_to_centre = 1,
                                       .distribution = 1,
                                       .position_count = 3,
                                       .turn_count = 256}));
}

TEST(TableRecord, RoundTripsUpToTheWholeTable) {
  // Covers an empty table, a single entry and the full 1440. The largest angle tried, 1438 * 728 =
  // 1046864, still fits the five digits that are read back.
  for (std::int32_t count : {0, 1, 10, 1439, 1440}) {
    TableBlock block = DistinctTable();
    block.position_count = count;
    block.turn_count = 256;
    block.position_width = 79;
    AngleTable angles{};
    for (std::int32_t i = 0; i < count; ++i) angles[i] = i % 7 == 0 ? ANGLE_UNSET : i * 728;
    auto record = DecodeTableRecord(EncodeTableRecord("ROUNDTRP", block, angles));
    ASSERT_TRUE(record) << count;
    EXPECT_EQ(record->block, block);
    EXPECT_TRUE(std::equal(record->entries.begin(), record->entries.end(), angles.begin())) << count;
    EXPECT_EQ(record->entries.size(), static_cast<std::size_t>(count));
  }
}

// The count is limited to the range from 0 to ANGLE_TABLE_SIZE before entries are read, so 5000
// gives a full-table record and -3 one without entries.
TEST(TableRecord, EncodeNeverReadsBeyondTheTable) {
  TableBlock block;
  block.position_count = 5000;  // as a damaged file could declare
  AngleTable angles{};
  EXPECT_EQ(EncodeTableRecord("X", block, angles).size(), TableRecordLength(ANGLE_TABLE_SIZE));
  block.position_count = -3;
  EXPECT_EQ(EncodeTableRecord("X", block, angles).size(), TableRecordLength(0));
}

// Each bad record differs from a valid one in one place.
TEST(Records, DecodersRejectMalformedRecords) {
  const std::string ramp(kDefaultRamp);
  const std::string switches = "AB^^^^^^000000" "1" "??????0??????0??????0E";
  const std::string table = "T^^^^^^^" "M" "000000" "N" "01111" "001" "00" "1" "001000" "00000" "E";
  // The unchanged records must decode first, or the rejections below could come from a faulty base
  // record instead of the altered character.
  ASSERT_TRUE(DecodeRampRecord(ramp));
  ASSERT_TRUE(DecodeSwitchPointRecord(switches));
  ASSERT_TRUE(DecodeTableRecord(table));
  // The string is taken by value, so each case alters its own copy and the base record stays
  // intact.
  auto with = [](std::string s, std::size_t at, char c) { return s[at] = c, s; };
  struct Case {
    std::string_view what;
    std::string chars;
  };
  const Case bad_ramps[] = {
      {"short", ramp.substr(0, 40)},          {"long", ramp + "E"},
      {"no end sign", with(ramp, 40, '0')},   {"gain not a digit", with(ramp, 14, 'E')},
      {"speed not a digit", with(ramp, 21, '@')}, {"flag not a digit", with(ramp, 20, 'E')},
      {"factor below the digits", with(ramp, 35, '/')}, {"lag distance not a digit", with(ramp, 31, '@')},
  };
  for (const Case& c : bad_ramps) EXPECT_FALSE(DecodeRampRecord(c.chars)) << c.what;
  // A stored position of FFFFh would mean 65536 once the one is added back, too large for 16 bits.
  // Its leading zeros keep it from counting as unset.
  const Case bad_switches[] = {
      {"short", switches.substr(0, 36)},
      {"position not a digit", with(switches, 13, 'E')},
      {"position FFFFh + 1", "AB^^^^^^00????0??????0??????0??????0E"},
      {"logic not a digit", with(switches, 14, 'Z')},
  };
  for (const Case& c : bad_switches) EXPECT_FALSE(DecodeSwitchPointRecord(c.chars)) << c.what;
  // With one entry, M is at offset 8, the entry at 9 to 14 and N at 15, followed by the
  // one-character fields. A record is 33 characters plus 6 per entry, so 40 characters leave a
  // remainder of 7 and fit no count. The byte 80h less 30h is 80, just above the widest allowed
  // 79.
  const Case bad_tables[] = {
      {"length off the entry grid", table.substr(0, 38) + "0E"},
      {"no M", with(table, 8, '0')},
      {"no N", with(table, 15, '0')},
      {"no end sign", with(table, 38, '0')},
      {"entry not a digit", with(table, 14, 'M')},
      {"width 0", with(table, 19, '0')},
      {"width above 79", with(table, 19, '\x80')},
      {"flag above 15", with(table, 16, '@')},
      {"turns not digits", with(table, 25, ' ')},
      {"more than the table holds", std::string(TableRecordLength(1441), '0')},
  };
  for (const Case& c : bad_tables) EXPECT_FALSE(DecodeTableRecord(c.chars)) << c.what;
}

// Entry i is i * turns * 4096 / count, multiplied before dividing: entry 3 of 10 is 12288 / 10 =
// 1228, whereas adding a truncated 409 three times would give 1227.
TEST(AngleTablePrepare, EvenDistributionSpreadsTheTurnsAndUnsetsTheRest) {
  TableBlock block;  // 10 positions, one turn, even
  AngleTable angles{};
  // A leftover value beyond the count, which must be unset although the count stays at 10.
  angles[500] = 1234;
  EXPECT_EQ(AngleTablePrepare(block, angles, 10), 10);
  EXPECT_EQ(std::vector<std::int32_t>(angles.begin(), angles.begin() + 10),
            (std::vector<std::int32_t>{0, 409, 819, 1228, 1638, 2048, 2457, 2867, 3276, 3686}));
  EXPECT_TRUE(std::all_of(angles.begin() + 10, angles.end(), [](auto v) { return v == ANGLE_UNSET; }));

  block.position_count = 3;
  block.turn_count = 256;
  AngleTablePrepare(block, angles, 10);
  EXPECT_EQ(angles[1], 349525);  // 1/3 of 256 turns, truncated
  EXPECT_EQ(angles[2], 699050);
}

// The last argument is the previous count and the return value the current one. Typed angles
// within the count are left as they are.
TEST(AngleTablePrepare, TableDistributionKeepsTypedValuesAndUnsetsOnlyWhenTheCountShrank) {
  TableBlock block;
  block.distribution = 1;
  block.position_count = 4;
  AngleTable angles{};
  for (std::size_t i = 0; i < angles.size(); ++i) angles[i] = static_cast<std::int32_t>(i + 100);

  EXPECT_EQ(AngleTablePrepare(block, angles, 4), 4);  // same count: nothing changes
  EXPECT_EQ(angles[4], 104);
  EXPECT_EQ(AngleTablePrepare(block, angles, 3), 4);  // grew: nothing changes
  EXPECT_EQ(angles[1439], 1539);
  // Going from 6 to 4 unsets everything from index 4 to the end of the table, not just the two
  // entries that dropped out.
  EXPECT_EQ(AngleTablePrepare(block, angles, 6), 4);  // shrank: the tail goes
  EXPECT_EQ(angles[3], 103);
  EXPECT_TRUE(std::all_of(angles.begin() + 4, angles.end(), [](auto v) { return v == ANGLE_UNSET; }));
}

}  // namespace
}  // namespace protocol
