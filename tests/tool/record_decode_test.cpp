// The working copies and their records: defaults, names, round trips, and decoding of whatever a peer
// sends without reading outside the buffers or leaving a half-written block behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "protocol/ramp_math.h"
#include "protocol/records.h"
#include "tests/tool/tool_fixture.h"
#include "tool/parameter_blocks.h"

namespace tool {
namespace {

using protocol::ANGLE_UNSET;
using testing::kBothModels;
using testing::ModelName;

// Fills the parameter blocks, encodes them as character records, and compares the text or decodes
// it back into the same blocks. Blocks(), file_name() and prepared_count() are the state both
// directions work on, so a test resets or overwrites them between encoding and decoding to show
// that a value came from the record. DecodeRecord answers 1 for a record it took and 0 for one it
// refused. Hand-written cases pin the format, then a seeded generator feeds random and damaged
// records through the same calls. The suite runs once per model, and HasRamp() picks the
// expectations where the models differ.
class RecordDecodeTest : public testing::ToolModelFixture {
 protected:
  bool HasRamp() const { return profile().has_ramp_block; }
};

TEST_P(RecordDecodeTest, WorkingCopiesStartWithTheirDefaults) {
  EXPECT_EQ(file_name(BlockKind::Ramp), "--------.RPM");
  EXPECT_EQ(file_name(BlockKind::SwitchPoints), "--------.SPM");
  EXPECT_EQ(file_name(BlockKind::Table), "--------.TBM");
  EXPECT_EQ(device_version(), "******");
  EXPECT_EQ(prepared_count(), 10);
  // This 20 is the working copy's own starting value; the factor computed from the default ramp is
  // 4, as the next test shows.
  EXPECT_EQ(Blocks().kv_factor, 20);
  EXPECT_EQ(Blocks().table.position_count, 10);
}

TEST_P(RecordDecodeTest, DefaultRampRecordWithGainFourAndNoRampInTheQtemBuild) {
  // The record carries the factor beside the ramp's own fields, so it is brought in line with the
  // ramp before encoding; otherwise the second group would hold the starting 20 rather than 0004.
  Blocks().kv_factor = protocol::kv_factor(Blocks().ramp);
  ASSERT_EQ(Blocks().kv_factor, 4);
  const ParameterBlocks before = Blocks();
  // A model without the ramp block encodes it as an empty string and refuses even a well-formed
  // ramp record, leaving the blocks as they were.
  if (!HasRamp()) {
    EXPECT_EQ(EncodeRecord(BlockKind::Ramp), "");
    EXPECT_EQ(DecodeRecord(BlockKind::Ramp, "--------008700040000101?4006400640000000E"), 0);
    EXPECT_EQ(Blocks(), before);
    return;
  }
  EXPECT_EQ(EncodeRecord(BlockKind::Ramp), "--------008700040000101?4006400640000000E");
  ASSERT_EQ(DecodeRecord(BlockKind::Ramp,
                         "RAMPE^^^"
                         "????"
                         "0007"
                         "0010"
                         "0"
                         "01?4"
                         "0064"
                         "0064"
                         "1"
                         "0"
                         "4"
                         "0000"
                         "E"),
            1);
  EXPECT_EQ(Blocks().kv_factor, 7);
  EXPECT_EQ(Blocks().ramp.settling_time, 16);
  EXPECT_EQ(Blocks().ramp.standstill_factor, 4);
  EXPECT_EQ(file_name(BlockKind::Ramp), "RAMPE.RPM");
}

TEST_P(RecordDecodeTest, NamesTravelWithoutExtensionAndComeBackWithTheKindsOwn) {
  file_name(BlockKind::SwitchPoints) = "AB.SPM";
  const std::string record = EncodeRecord(BlockKind::SwitchPoints);
  // A name shorter than eight characters is filled up with ^, which decoding strips again before
  // it adds the extension.
  EXPECT_EQ(record.substr(0, 8), "AB^^^^^^");
  file_name(BlockKind::SwitchPoints) = "--------.SPM";
  ASSERT_EQ(DecodeRecord(BlockKind::SwitchPoints, record), 1);
  EXPECT_EQ(file_name(BlockKind::SwitchPoints), "AB.SPM");

  // Eight characters fill the name field completely, so there is no ^ to mark where the name ends.
  file_name(BlockKind::Table) = "ABCDEFGH.TBM";
  const std::string table = EncodeRecord(BlockKind::Table);
  EXPECT_EQ(table.substr(0, 8), "ABCDEFGH");
  file_name(BlockKind::Table) = "X.TBM";
  ASSERT_EQ(DecodeRecord(BlockKind::Table, table), 1);
  EXPECT_EQ(file_name(BlockKind::Table), "ABCDEFGH.TBM");
}

TEST_P(RecordDecodeTest, SwitchPointsOneAndUnsetTravelAsZerosAndQuestionMarks) {
  Blocks().switch_points.points[0] = {1, 1};
  const std::string record = EncodeRecord(BlockKind::SwitchPoints);
  EXPECT_EQ(record,
            "--------"
            "000000"
            "1"
            "??????"
            "0"
            "??????"
            "0"
            "??????"
            "0"
            "E");
  // Both points are changed first, so the checks below pass only if decoding writes the set point
  // and also clears the unset one.
  Blocks().switch_points.points[0] = {0, 0};
  Blocks().switch_points.points[3] = {1, 77};
  ASSERT_EQ(DecodeRecord(BlockKind::SwitchPoints, record), 1);
  EXPECT_EQ(Blocks().switch_points.points[0], (protocol::SwitchPoint{1, 1}));
  EXPECT_EQ(Blocks().switch_points.points[3], (protocol::SwitchPoint{0, 0}));
}

TEST_P(RecordDecodeTest, TableRecordPreparesTheEvenTableFirst) {
  Blocks().angle_table[700] = 5;
  const std::string record = EncodeRecord(BlockKind::Table);
  // Ten positions share one turn of 4096 steps, with fractions cut off: entry 1 is 409.6, sent as
  // 000199 (409), and entry 3 is 1228.8, sent as 0004<< (1228). After the N, 00: is the count of
  // 10, the following 00 is one turn less one, and 001000 is 4096.
  EXPECT_EQ(record,
            "--------M"
            "000000"
            "000199"
            "000333"
            "0004<<"
            "000666"
            "000800"
            "000999"
            "000;33"
            "000<<<"
            "000>66"
            "N"
            "00010"
            "00:"
            "00"
            "0"
            "001000"
            "00000"
            "E");
  // Encoding is not read-only: preparing the table clears entry 700, far past the ten positions in
  // use.
  EXPECT_EQ(Blocks().angle_table[700], ANGLE_UNSET);
  EXPECT_EQ(prepared_count(), 10);
}

TEST_P(RecordDecodeTest, TableCountComesFromTheLengthAndTurnsFromTheirDigitsPlusOne) {
  Blocks().table.position_count = 720;
  Blocks().table.turn_count = 256;
  const std::string record = EncodeRecord(BlockKind::Table);
  // Eight name characters and the M come before the entries, and each entry takes six characters,
  // so the tail begins at 9 + 6 * 720.
  const std::string_view tail = std::string_view(record).substr(9 + 6 * 720);
  EXPECT_EQ(tail.substr(6, 3), "2=0");
  EXPECT_EQ(tail.substr(9, 2), "??");
  EXPECT_EQ(tail.substr(12, 6), "100000");

  Blocks() = ParameterBlocks{};
  ASSERT_EQ(DecodeRecord(BlockKind::Table, record), 1);
  EXPECT_EQ(Blocks().table.position_count, 720);
  EXPECT_EQ(Blocks().table.turn_count, 256);
  // The last entry is one step short of the full range: 1048576 less about 1456.4, cut to 1047119.
  EXPECT_EQ(Blocks().angle_table[719], static_cast<std::int32_t>(719.0 / 720 * 256 * 4096));
}

// A received table of 2 positions after a hand-made one of 5: raising the count again must show and
// send unset entries, not the earlier table's positions.
TEST_P(RecordDecodeTest, AReceivedTableUnsetsTheEntriesPastItsCountAndCountsAsPrepared) {
  Blocks().table.distribution = 1;
  Blocks().table.position_count = 5;
  for (int i = 0; i < 5; ++i) Blocks().angle_table[static_cast<std::size_t>(i)] = 100 * (i + 1);
  prepared_count() = 5;
  // Two entries follow the M, 7 and an unset one, and the count field 002 agrees with them.
  ASSERT_EQ(DecodeRecord(BlockKind::Table, "NEW^^^^^M" "000007" "??????" "N" "01010" "002" "00" "0" "001000" "00000" "E"), 1);
  EXPECT_EQ(Blocks().angle_table[0], 7);
  EXPECT_EQ(Blocks().angle_table[1], protocol::ANGLE_UNSET);
  EXPECT_EQ(Blocks().angle_table[2], protocol::ANGLE_UNSET);
  EXPECT_EQ(prepared_count(), 2);
  Blocks().table.position_count = 4;
  // Four entries of six characters make the 24 compared here; the former values 300 and 400 must
  // not reappear in the last two.
  EXPECT_EQ(EncodeRecord(BlockKind::Table).substr(9, 24), "000007" "??????" "??????" "??????");
}

TEST_P(RecordDecodeTest, EveryKindRoundTripsThroughItsRecord) {
  ParameterBlocks& blocks = Blocks();
  blocks.ramp = {.max_speed = 3000,
                 .target_speed = 7,
                 .lag_distance = 321,
                 .release_control = 1,
                 .settling_time = 250,
                 .switch_off_mode = 0,
                 .standstill_factor = 6};
  blocks.kv_factor = 99;
  // The values cover the largest position, 65535, and a flag that is set on an unset position,
  // which must survive as it is.
  blocks.switch_points.points = {{{1, 1}, {0, 65535}, {1, 0}, {0, 4096}}};
  blocks.table = {.position_width = 79,
                  .count_direction = 1,
                  .start_mode = 1,
                  .table_type = 1,
                  .travel_to_centre = 1,
                  .distribution = 1,
                  .position_count = 1440,
                  .turn_count = 2};
  // Every ninth entry is unset, beginning with the first, so gaps are mixed with values; the
  // largest, 1439 * 5 = 7195, stays below the 8192 steps of two turns.
  for (int i = 0; i < 1440; ++i)
    blocks.angle_table[static_cast<std::size_t>(i)] = i % 9 == 0 ? ANGLE_UNSET : i * 5;
  for (BlockKind kind : protocol::kAllBlockKinds)
    file_name(kind) = "RT" + std::string(".") + std::string(protocol::Extension(kind));
  // This has to be a copy, since blocks is a reference to the working copy that is reset and
  // decoded into below.
  const ParameterBlocks sent = blocks;
  std::vector<std::string> records;
  for (BlockKind kind : protocol::kAllBlockKinds) records.push_back(EncodeRecord(kind));

  Blocks() = ParameterBlocks{};
  for (BlockKind kind : protocol::kAllBlockKinds) {
    const bool carried = kind != BlockKind::Ramp || HasRamp();
    // The records were pushed in the order of kAllBlockKinds, so this lookup relies on KindIndex
    // following that order.
    EXPECT_EQ(DecodeRecord(kind, records[protocol::KindIndex(kind)]), carried ? 1 : 0);
  }
  if (HasRamp()) {
    EXPECT_EQ(blocks.ramp, sent.ramp);
    EXPECT_EQ(blocks.kv_factor, 99);
  }
  EXPECT_EQ(blocks.switch_points, sent.switch_points);
  EXPECT_EQ(blocks.table, sent.table);
  EXPECT_EQ(blocks.angle_table, sent.angle_table);
  EXPECT_EQ(file_name(BlockKind::Table), "RT.TBM");
}

// --- decoding whatever arrives ------------------------------------------------------------------

// The characters the records are made of, and a few others.
constexpr std::string_view kRecordAlphabet = "0123456789:;<=>?EMN^-AZ\x7F\x80\xFF";

// Makes test input from a seeded generator, so a failing round can be repeated with the same seed.
// The standard leaves the distribution's algorithm open, so another standard library may produce
// other input.
class RecordFuzz {
 public:
  explicit RecordFuzz(unsigned seed) : rng_(seed) {}

  // Both bounds are included, and lo must not exceed hi.
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  char Character() {
    if (Pick(0, 3) == 0) return static_cast<char>(Pick(0, 255));
    return kRecordAlphabet[static_cast<std::size_t>(Pick(0, static_cast<int>(kRecordAlphabet.size()) - 1))];
  }

  std::string Characters(std::size_t length) {
    std::string chars(length, ' ');
    for (char& c : chars) c = Character();
    return chars;
  }

  // A length near one that a record of `kind` can have, or anything up to past the longest table.
  std::size_t Length(BlockKind kind) {
    // Table lengths are also given to the other kinds, so their decoders meet records far too long
    // for them. The second case runs past the limit of 1440 positions, and the third misses an
    // exact length by up to two characters.
    switch (Pick(0, 3)) {
      case 0:
        return static_cast<std::size_t>(Pick(0, 9000));
      case 1:
        return protocol::TableRecordLength(static_cast<std::size_t>(Pick(0, 1445)));
      case 2:
        return static_cast<std::size_t>(protocol::TableRecordLength(static_cast<std::size_t>(Pick(0, 1441))) +
                                        Pick(-2, 2));
      default:
        return kind == BlockKind::Ramp ? protocol::RAMP_RECORD_LENGTH
               : kind == BlockKind::SwitchPoints
                   ? protocol::SWITCH_POINT_RECORD_LENGTH
                   : protocol::TableRecordLength(static_cast<std::size_t>(Pick(1, 20)));
    }
  }

  // A valid record with a few characters changed, cut or extended: gets past the first checks.
  std::string Mutated(std::string record) {
    // The check for an empty record matters because a model without a ramp encodes it as "", and
    // Pick(0, -1) would be an invalid range.
    for (int k = Pick(0, 3); k > 0 && !record.empty(); --k)
      record[static_cast<std::size_t>(Pick(0, static_cast<int>(record.size()) - 1))] = Character();
    if (Pick(0, 4) == 0) record.resize(static_cast<std::size_t>(Pick(0, static_cast<int>(record.size()))));
    if (Pick(0, 4) == 0) record += Characters(static_cast<std::size_t>(Pick(1, 12)));
    // An E put at a random place tests the end mark where it does not belong; the record may have
    // been cut to nothing above, so emptiness is checked again.
    if (Pick(0, 2) == 0 && !record.empty())
      record[static_cast<std::size_t>(Pick(0, static_cast<int>(record.size()) - 1))] = 'E';
    return record;
  }

 private:
  std::mt19937 rng_;
};

TEST_P(RecordDecodeTest, AnyCharactersDecodeSafelyAndARefusedRecordChangesNothing) {
  RecordFuzz fuzz(1234);
  int accepted = 0, refused = 0;
  for (int round = 0; round < 3000; ++round) {
    const BlockKind kind = protocol::kAllBlockKinds[static_cast<std::size_t>(fuzz.Pick(0, 2))];
    Blocks().table.position_count = fuzz.Pick(1, 40);
    std::string chars =
        fuzz.Pick(0, 1) == 0 ? fuzz.Characters(fuzz.Length(kind)) : fuzz.Mutated(EncodeRecord(kind));
    // The snapshot must follow EncodeRecord, which itself rewrites the table while preparing it;
    // taken earlier, it would blame the decoder for that change.
    const ParameterBlocks before = Blocks();
    // Exactly as long as its bytes: a decoder reading past the end trips the address sanitizer.
    auto exact = std::make_unique<char[]>(chars.size());
    std::copy(chars.begin(), chars.end(), exact.get());
    const int result = DecodeRecord(kind, std::string_view(exact.get(), chars.size()));
    if (result == 0) {
      ++refused;
      ASSERT_EQ(Blocks(), before) << "round " << round << ": a refused record changed the working copy";
      continue;
    }
    ++accepted;
    const ParameterBlocks& after = Blocks();
    ASSERT_GE(after.table.position_count, 1) << "round " << round;
    ASSERT_LE(after.table.position_count, 1440) << "round " << round;
    const std::string& name = file_name(kind);
    // Eight name characters, the dot and a three-letter extension make twelve at most.
    ASSERT_LE(name.size(), 12u) << "round " << round;
    ASSERT_EQ(name.substr(name.size() - 4), "." + std::string(protocol::Extension(kind)))
        << "round " << round;
  }
  EXPECT_GT(accepted, 100);  // the mutations reach the end of the decoders, not only their first check
  EXPECT_GT(refused, 1000);
}

INSTANTIATE_TEST_SUITE_P(Models, RecordDecodeTest, kBothModels, ModelName);

}  // namespace
}  // namespace tool
