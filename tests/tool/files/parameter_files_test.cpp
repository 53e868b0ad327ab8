/*
 * Checks parameter files from single bytes up to files on disk: their layout, decoding, value
 * ranges, names, listing and atomic replacement. Small helpers build the expected bytes by hand,
 * so the encoders are compared with something other than themselves. The plain tests call the
 * codec and disk functions directly, while the fixture tests store files into the shared working
 * copy and look at what changed. Storing and loading return a refusal, so a true result means the
 * file was rejected, and the working copy must then be as it was before.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "protocol/block_limits.h"
#include "tests/scratch_folder.h"
#include "tests/tool/tool_fixture.h"
#include "tool/files/working_copy_files.h"
#include "tool/parameter_blocks.h"

namespace tool {
namespace {

namespace fs = std::filesystem;
using protocol::BlockKind;
using Bytes = std::vector<std::uint8_t>;

// The ten bytes include the closing zero and count towards the file sizes below: a ramp file has
// 10 + 7 * 2 = 24 bytes, a switch-point file 10 + 4 * 4 = 26.
const Bytes kMagic{'V', 'L', 'M', 'R', ' ', '0', '0', '0', '3', 0};

// Takes raw bytes and not fields, so a test can stop in the middle of a value.
Bytes WithMagic(std::initializer_list<std::uint8_t> block) {
  Bytes bytes = kMagic;
  bytes.insert(bytes.end(), block);
  return bytes;
}

// Appends the lowest byte first, so 1000 becomes E8 03 00 00. The value is made unsigned before
// the shift so that a negative one keeps its bit pattern: -1 gives four FF bytes.
void Put32(Bytes& bytes, std::int32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
}

// A table file: the magic, the eight header values, the given entries.
Bytes TableFile(std::vector<std::int32_t> header, std::vector<std::int32_t> entries) {
  // Neither list is checked for length. A test can pass three header values, or fewer entries than
  // the count says, to build a file that ends early.
  Bytes bytes = kMagic;
  for (std::int32_t value : header) Put32(bytes, value);
  for (std::int32_t value : entries) Put32(bytes, value);
  return bytes;
}

// A fresh, empty directory for each test.
using TempDir = testing_support::ScratchFolder;

// --- layouts ------------------------------------------------------------------------------------

TEST(ParameterFileLayout, RampIsTheMagicAndSevenLittleEndianFields) {
  // 500 is 0x01F4 and must appear as F4 01; -1 must appear as FF FF. Fields of different values
  // and byte patterns make a swapped order visible.
  const protocol::RampBlock block{500, 100, 100, 0, 0x1234, 1, -1};
  EXPECT_EQ(controller::EncodeRampFile(block),
            WithMagic({0xF4, 0x01, 100, 0, 100, 0, 0, 0, 0x34, 0x12, 1, 0, 0xFF, 0xFF}));
}

TEST(ParameterFileLayout, SwitchPointsAreLogicThenPositionInTheOrderL1L2R1R2) {
  protocol::SwitchPointBlock block;
  // Index 1 is left out on purpose, so its four bytes must come out as zeros. 65535 fills both
  // position bytes, and 0x0102 must be stored as 2, 1.
  block.points[0] = {1, 2};
  block.points[2] = {0, 65535};
  block.points[3] = {1, 0x0102};
  EXPECT_EQ(controller::EncodeSwitchPointFile(block),
            WithMagic({1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 1, 0, 2, 1}));
}

TEST(ParameterFileLayout, TableOfTenPositionsIs82Bytes) {
  protocol::TableBlock block{.position_width = 3,
                             .count_direction = 1,
                             .start_mode = 0,
                             .table_type = 1,
                             .travel_to_centre = 1,
                             .distribution = 1,
                             .position_count = 10,
                             .turn_count = 2};
  protocol::AngleTable angles{};
  // Fills twelve entries although the count is ten. The values 9999 and 10999 at indexes 10 and 11
  // must not reach the file, which has 10 + 8 * 4 + 10 * 4 = 82 bytes.
  for (int i = 0; i < 12; ++i) angles[static_cast<std::size_t>(i)] = 1000 * i - 1;
  const Bytes bytes = controller::EncodeTableFile(block, angles);
  ASSERT_EQ(bytes.size(), 82u);
  EXPECT_EQ(bytes,
            TableFile({3, 1, 0, 1, 1, 1, 10, 2}, {-1, 999, 1999, 2999, 3999, 4999, 5999, 6999, 7999, 8999}));
}

TEST(ParameterFileLayout, EachKindReadsBackWhatWasWritten) {
  const protocol::RampBlock ramp{250, 30, 17, 1, 400, 0, 7};
  EXPECT_EQ(controller::DecodeRampFile(controller::EncodeRampFile(ramp)), ramp);

  protocol::SwitchPointBlock points;
  // 40000 does not fit a signed 16-bit number, so it comes back only if the position is read as
  // unsigned.
  points.points[1] = {1, 40000};
  EXPECT_EQ(controller::DecodeSwitchPointFile(controller::EncodeSwitchPointFile(points)), points);

  // The count covers the whole angle table. With a smaller one the entries past it would not be
  // written, and the comparison of all angles below would fail.
  protocol::TableBlock table{.position_count = 1440, .turn_count = 256};
  protocol::AngleTable angles{};
  for (std::size_t i = 0; i < angles.size(); ++i) angles[i] = static_cast<std::int32_t>(i * 728);
  const auto contents = controller::DecodeTableFile(controller::EncodeTableFile(table, angles));
  ASSERT_TRUE(contents);
  EXPECT_EQ(contents->block, table);
  EXPECT_EQ(contents->angles, angles);
}

// --- short and corrupt files --------------------------------------------------------------------

TEST(ParameterFileLoad, RefusesAWrongMagicForEveryKind) {
  const std::vector<Bytes> corrupt{
      {},
      {'V', 'L', 'M', 'R', ' ', '0', '0', '0', '3'},     // ends inside the magic
      {'V', 'L', 'M', 'R', ' ', '0', '0', '0', '3', 1},  // the zero byte is not zero
      {'V', 'L', 'M', 'R', ' ', '0', '0', '0', '2', 0},
      {'v', 'l', 'm', 'r', ' ', '0', '0', '0', '3', 0},
  };
  for (Bytes bytes : corrupt) {
    // The loop works on a copy, so it may be lengthened. Only the ten-byte cases grow, to 50
    // bytes, so that their refusal comes from the wrong magic and not from a missing block; the
    // empty and the nine-byte case stay short.
    if (bytes.size() == kMagic.size()) bytes.resize(bytes.size() + 40, 0);  // a block after the magic
    EXPECT_FALSE(controller::DecodeRampFile(bytes));
    EXPECT_FALSE(controller::DecodeSwitchPointFile(bytes));
    EXPECT_FALSE(controller::DecodeTableFile(bytes));
  }
}

TEST(ParameterFileLoad, ShortRampFileGivesZeroForTheFieldsItLacks) {
  // max_speed and target_speed whole, lag_distance only half there.
  const auto ramp = controller::DecodeRampFile(WithMagic({0x2C, 0x01, 50, 0, 9}));
  ASSERT_TRUE(ramp);
  // 2C 01 is 300 and 50, 0 is 50. The single byte 9 is half a field and is dropped, so
  // lag_distance is 0 and not 9.
  EXPECT_EQ(*ramp, (protocol::RampBlock{300, 50, 0, 0, 0, 0, 0}));
  // The magic alone is an acceptable file. Its fields are zeros, not the defaults of a new block.
  EXPECT_EQ(controller::DecodeRampFile(kMagic), (protocol::RampBlock{0, 0, 0, 0, 0, 0, 0}));
}

TEST(ParameterFileLoad, ShortSwitchPointFileFillsWhatItHoldsByteForByte) {
  // Unlike a ramp field, a position cut in half keeps the byte it has: 0x34 is taken as the low
  // byte and the missing high byte counts as 0.
  const auto points = controller::DecodeSwitchPointFile(WithMagic({1, 0, 7, 0, 1, 0, 0x34}));
  ASSERT_TRUE(points);
  EXPECT_EQ(points->points[0], (protocol::SwitchPoint{1, 7}));
  EXPECT_EQ(points->points[1], (protocol::SwitchPoint{1, 0x34}));
  EXPECT_EQ(points->points[2], (protocol::SwitchPoint{}));
  EXPECT_EQ(points->points[3], (protocol::SwitchPoint{}));
}

TEST(ParameterFileLoad, ShortTableFileGivesZeroForTheEntriesItLacks) {
  // The header promises ten positions but only three follow. The count stays 10; it is not lowered
  // to what was found.
  const auto contents = controller::DecodeTableFile(TableFile({2, 0, 1, 0, 0, 1, 10, 1}, {11, 22, 33}));
  ASSERT_TRUE(contents);
  EXPECT_EQ(contents->block.position_count, 10);
  EXPECT_EQ(contents->block.start_mode, 1);
  EXPECT_EQ(contents->angles[2], 33);
  // The range runs to the end of the angle table, past the ten positions too. Decoding leaves
  // zeros there; marking entries as unset happens when the file is stored in the working copy.
  EXPECT_TRUE(
      std::all_of(contents->angles.begin() + 3, contents->angles.end(), [](int v) { return v == 0; }));
}

TEST(ParameterFileLoad, TableHeaderThatEndsEarlyKeepsTheDefaultsForTheRest) {
  // Only width, direction and start mode are present. A missing header field keeps its default,
  // here a count of 10 and one turn, whereas a missing table entry becomes 0.
  const auto contents = controller::DecodeTableFile(TableFile({5, 1, 1}, {}));
  ASSERT_TRUE(contents);
  EXPECT_EQ(contents->block.position_width, 5);
  EXPECT_EQ(contents->block.start_mode, 1);
  EXPECT_EQ(contents->block.position_count, 10);
  EXPECT_EQ(contents->block.turn_count, 1);
  EXPECT_EQ(contents->angles, protocol::AngleTable{});
}

// Joins the tool's working copy, reached through Blocks() and prepared_count(), with a scratch
// folder for tests that load from disk.
class WorkingCopyFiles : public tool::testing::ToolFixture {
 protected:
  TempDir dir;
};

TEST_F(WorkingCopyFiles, AFileOfNoKindLeavesTheWorkingCopyUnchanged) {
  // A value that differs from the defaults, so that a refusal which resets the working copy is
  // noticed as well as one that half fills it.
  Blocks().angle_table[3] = 99;
  const ParameterBlocks before = Blocks();
  // The first file has a good magic but a count of 2000, above the limit of 1440; the second has
  // no magic at all.
  EXPECT_TRUE(StoreParameterFile(BlockKind::Table, TableFile({1, 0, 0, 0, 0, 1, 2000, 1}, {})));
  EXPECT_TRUE(StoreParameterFile(BlockKind::Ramp, Bytes{'X'}));
  EXPECT_EQ(Blocks(), before);
}

// Entries past the file's count become unset and the table counts as prepared for its count: a
// count raised later must never bring back, or send, the positions of an earlier table.
TEST_F(WorkingCopyFiles, TableFileReplacesHeaderAndTheWholeAngleTable) {
  // Index 5 lies past the two positions of the new file and would keep 99 if only the file's
  // entries were copied.
  Blocks().angle_table[5] = 99;
  prepared_count() = 20;
  ASSERT_FALSE(StoreParameterFile(BlockKind::Table, TableFile({4, 0, 0, 0, 0, 1, 2, 3}, {7, 8})));
  EXPECT_EQ(Blocks().table.position_width, 4);
  EXPECT_EQ(Blocks().table.turn_count, 3);
  EXPECT_EQ(Blocks().angle_table[1], 8);
  // Index 2 is the first one past the count, index 1439 the last of the table; together they check
  // both ends of the part that must be cleared.
  EXPECT_EQ(Blocks().angle_table[2], protocol::ANGLE_UNSET);
  EXPECT_EQ(Blocks().angle_table[5], protocol::ANGLE_UNSET);
  EXPECT_EQ(Blocks().angle_table[1439], protocol::ANGLE_UNSET);
  EXPECT_EQ(prepared_count(), 2);
  // Encoding writes as many entries as the count says, so the unset rest stays out and the bytes
  // equal those loaded.
  EXPECT_EQ(EncodeParameterFile(BlockKind::Table), TableFile({4, 0, 0, 0, 0, 1, 2, 3}, {7, 8}));
  // A count of 6 brings index 5, which held 99 before the load, back into the table.
  Blocks().table.position_count = 6;
  AngleTablePrepare();
  EXPECT_EQ(Blocks().angle_table[5], protocol::ANGLE_UNSET);
}

// --- what a block may hold ----------------------------------------------------------------------

Bytes RampFile(protocol::RampBlock block) { return controller::EncodeRampFile(block); }

// One refused file. The extension in name decides how the bytes are read, and outside is compared
// both as data and as the text made from it.
struct DamagedFile {
  const char* name;
  Bytes bytes;
  protocol::FieldOutOfRange outside;
};

// A value that its record field cannot carry as the number the screen shows, or that the
// controller does not hold, is refused by name, with its value and the range.
TEST_F(WorkingCopyFiles, AValueOutsideItsFieldRefusesTheFileNamingFieldValueAndRange) {
  // The upper end for an angle depends on the turns: 4096 steps each, so 4095 for one turn and
  // 8191 for two. Positions are counted from 1 in the message, so the -5 at index 1 is position 2.
  // RAMP.TBM holds ramp bytes under a table name: its first two 16-bit fields, 500 and 100, are
  // read as one width of 500 + 100 * 65536 = 6554100.
  const std::vector<DamagedFile> files{
      {"TURNS.TBM", TableFile({1, 0, 0, 0, 0, 0, 1, 100000}, {0}), {"turn_count", 100000, "1..256"}},
      {"NOTURN.TBM", TableFile({1, 0, 0, 0, 0, 0, 1, 0}, {0}), {"turn_count", 0, "1..256"}},
      {"WIDTH0.TBM", TableFile({0, 0, 0, 0, 0, 0, 1, 1}, {0}), {"position_width", 0, "1..79"}},
      {"WIDTH80.TBM", TableFile({80, 0, 0, 0, 0, 0, 1, 1}, {0}), {"position_width", 80, "1..79"}},
      {"COUNT.TBM", TableFile({1, 0, 0, 0, 0, 1, 1441, 1}, {}), {"position_count", 1441, "0..1440"}},
      {"NEGCOUNT.TBM", TableFile({1, 0, 0, 0, 0, 1, -1, 1}, {}), {"position_count", -1, "0..1440"}},
      {"MAXCOUNT.TBM",
       TableFile({1, 0, 0, 0, 0, 1, 0x7FFFFFFF, 1}, {}),
       {"position_count", 0x7FFFFFFF, "0..1440"}},
      {"NEGANGLE.TBM",
       TableFile({1, 0, 0, 0, 0, 1, 3, 1}, {0, -5, 7}),
       {"AngleTable position 2", -5, "-1, 0..4095"}},
      {"FARANGLE.TBM",
       TableFile({1, 0, 0, 0, 0, 1, 2, 1}, {4095, 4096}),
       {"AngleTable position 2", 4096, "-1, 0..4095"}},
      {"MAXANGLE.TBM",
       TableFile({1, 0, 0, 0, 0, 1, 1, 2}, {0x7FFFFFFF}),
       {"AngleTable position 1", 0x7FFFFFFF, "-1, 0..8191"}},
      {"RAMP.TBM", RampFile({}), {"position_width", 500 + (100 << 16), "1..79"}},
      {"SPEED.RPM", RampFile({-1, 100, 100, 0, 0, 1, 0}), {"max_speed", -1, "0..32767"}},
      {"LAG.RPM", RampFile({500, 100, -400, 0, 0, 1, 0}), {"lag_distance", -400, "0..32767"}},
      {"SETTLE.RPM", RampFile({500, 100, 100, 0, -1, 1, 0}), {"settling_time", -1, "0..32767"}},
      {"FACTOR.RPM", RampFile({500, 100, 100, 0, 0, 1, 8}), {"standstill_factor", 8, "0..7"}},
  };
  Blocks().angle_table[3] = 99;
  const ParameterBlocks before = Blocks();
  for (const DamagedFile& file : files) {
    SCOPED_TRACE(file.name);
    dir.Write(file.name, file.bytes);
    const auto kind = controller::KindOfFileName(file.name);
    // MayEndEarly rules out shortness as the reason for refusal. COUNT.TBM, for one, announces
    // 1441 positions and holds none, yet the count must be what is named.
    const auto refusal = LoadParameterFile(*kind, dir.path() / file.name, FileLength::MayEndEarly);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->field, file.outside);
    EXPECT_EQ(refusal->reason,
              controller::QuotedFileName(dir.path() / file.name) + ": " + protocol::Describe(file.outside));
    // Compared after each file, so that a change is reported under the name of the file that
    // caused it.
    EXPECT_EQ(Blocks(), before);
  }
  // The loop builds its expected text with Describe itself; this line fixes the actual wording.
  EXPECT_EQ(protocol::Describe(files.front().outside), "turn_count is 100000, allowed 1..256");
}

// The ends of every range load, so that no file the programs write is refused.
TEST_F(WorkingCopyFiles, TheEndsOfEveryRangeLoad) {
  // 1048575 is 256 * 4096 - 1, the last position at the most turns. -1 stands for an unset
  // position, and a count of 0 with no entries is a whole table file.
  const std::vector<std::pair<BlockKind, Bytes>> files{
      {BlockKind::Table, TableFile({1, 0, 0, 0, 0, 1, 4, 1}, {-1, 0, 4095, 17})},
      {BlockKind::Table, TableFile({79, 0, 0, 0, 0, 1, 1, 256}, {1048575})},
      {BlockKind::Table, TableFile({1, 0, 0, 0, 0, 1, 0, 1}, {})},
      {BlockKind::Table, TableFile({1, 0, 0, 0, 0, 1, 1440, 1}, std::vector<std::int32_t>(1440, 4095))},
      {BlockKind::Ramp, RampFile({0, 0, 0, 0, 0, 0, 0})},
      {BlockKind::Ramp, RampFile({32767, 32767, 32767, 1, 32767, 1, 7})},
  };
  for (const auto& [kind, bytes] : files) {
    const auto refusal = StoreParameterFile(kind, bytes, FileLength::MustBeWhole);
    // On success refusal is empty and must not be dereferenced. The streamed part is evaluated
    // only when the expectation fails, and then there is a reason to print.
    EXPECT_FALSE(refusal) << refusal->reason;
    // Equal bytes show that a value at the end of its range is stored as it is, not clamped. The
    // two-way fields here are already 0 or 1, so they do not change either.
    EXPECT_EQ(EncodeParameterFile(kind), bytes);
  }
}

// Every value but 0 of a choice or a logic is shown as the second choice, so it is stored as 1:
// the controller gets what the screen shows.
TEST_F(WorkingCopyFiles, TwoWayFieldsAreLoadedAsTheScreensShowThem) {
  // The five fields between width and count hold 7, 9, 5, 3 and 2, and each becomes 1. Width,
  // count and turns are numbers and are kept.
  ASSERT_FALSE(StoreParameterFile(BlockKind::Table, TableFile({1, 7, 9, 5, 3, 2, 1, 1}, {0})));
  EXPECT_EQ(Blocks().table, (protocol::TableBlock{1, 1, 1, 1, 1, 1, 1, 1}));
  // Negative and very large values count as the second choice too, so the rule is "not 0" and not
  // "greater than 0".
  ASSERT_FALSE(StoreParameterFile(BlockKind::Table, TableFile({1, 0, -1, 0, 0x7FFFFFFF, 0, 1, 1}, {0})));
  EXPECT_EQ(Blocks().table, (protocol::TableBlock{1, 0, 1, 0, 1, 0, 1, 1}));

  protocol::SwitchPointBlock points;
  // Only the logic is reduced to 0 or 1; the positions 10 to 40 must come through unchanged.
  points.points = {{{5, 10}, {0, 20}, {-1, 30}, {1, 40}}};
  ASSERT_FALSE(StoreParameterFile(BlockKind::SwitchPoints, controller::EncodeSwitchPointFile(points)));
  EXPECT_EQ(Blocks().switch_points.points,
            (std::array<protocol::SwitchPoint, 4>{{{1, 10}, {0, 20}, {1, 30}, {1, 40}}}));

  // The 3 and the -7 are two-way fields and become 1. The closing 2 is standstill_factor, a number
  // from 0 to 7, and stays.
  ASSERT_FALSE(StoreParameterFile(BlockKind::Ramp, RampFile({500, 100, 100, 3, 0, -7, 2})));
  EXPECT_EQ(Blocks().ramp, (protocol::RampBlock{500, 100, 100, 1, 0, 1, 2}));
}

// A short file loads for the screens (what it lacks is 0); a command line sends only whole files.
TEST_F(WorkingCopyFiles, AShortFileLoadsForTheScreensButNotForACommandLine) {
  struct ShortFile {
    BlockKind kind;
    Bytes bytes;
    const char* reason;
  };
  // The whole length of a table follows from its count: 10 + 32 + 3 * 4 = 54 for three positions.
  // Where the header ends before the count, the default of 10 is used, which gives 82.
  const std::vector<ShortFile> files{
      {BlockKind::Ramp, WithMagic({0xF4, 0x01, 100, 0, 100, 0, 0}),
       "ends after 17 bytes, a whole file of its kind has 24"},
      {BlockKind::SwitchPoints, WithMagic({1, 0, 7, 0, 1, 0, 0x34}),
       "ends after 17 bytes, a whole file of its kind has 26"},
      {BlockKind::Table, TableFile({5, 1, 1}, {}), "ends after 22 bytes, a whole file of its kind has 82"},
      {BlockKind::Table, TableFile({1, 0, 0, 0, 0, 1, 3, 1}, {10, 20}),
       "ends after 50 bytes, a whole file of its kind has 54"},
  };
  for (const ShortFile& file : files) {
    // Reset on each pass, because the last line of the loop stores the short file and so changes
    // the working copy.
    Blocks() = ParameterBlocks{};
    const auto refusal = StoreParameterFile(file.kind, file.bytes, FileLength::MustBeWhole);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->reason, file.reason);
    // A short file has no single value to blame, so the refusal carries a reason but no field.
    EXPECT_FALSE(refusal->field);
    EXPECT_EQ(Blocks(), ParameterBlocks{});
    // The same bytes are now accepted; only the length rule passed by the caller differs.
    EXPECT_FALSE(StoreParameterFile(file.kind, file.bytes, FileLength::MayEndEarly));
  }
}

// A position typed for more turns than the table now has is no position of it: the preparation
// before every save and send unsets it, so that the saved file loads again.
TEST_F(WorkingCopyFiles, ATableSavedAfterItsTurnsWereLoweredLoadsAgain) {
  // With two turns the last position is 8191, so 4095, 8190 and 4096 all fit. With one turn it is
  // 4095: the first is still just inside, the other two are not.
  Blocks().table = protocol::TableBlock{.distribution = 1, .position_count = 3, .turn_count = 2};
  Blocks().angle_table[0] = 4095;
  Blocks().angle_table[1] = 8190;
  Blocks().angle_table[2] = 4096;
  AngleTablePrepare();
  Blocks().table.turn_count = 1;
  AngleTablePrepare();
  EXPECT_EQ(Blocks().angle_table[0], 4095);
  EXPECT_EQ(Blocks().angle_table[1], protocol::ANGLE_UNSET);
  EXPECT_EQ(Blocks().angle_table[2], protocol::ANGLE_UNSET);
  const Bytes saved = EncodeParameterFile(BlockKind::Table);
  // Had 8190 stayed in the table, this load would refuse the program's own file.
  EXPECT_FALSE(StoreParameterFile(BlockKind::Table, saved, FileLength::MustBeWhole));
}

// --- names --------------------------------------------------------------------------------------

TEST(ParameterFileNames, KindComesFromTheExtensionInAnyCase) {
  EXPECT_EQ(controller::KindOfFileName("A.RPM"), BlockKind::Ramp);
  EXPECT_EQ(controller::KindOfFileName("b.spm"), BlockKind::SwitchPoints);
  // Only the part after the last dot counts, which is also why A.RPM.bak below is of no kind.
  EXPECT_EQ(controller::KindOfFileName("x.y.TbM"), BlockKind::Table);
  // A name without a dot and one with nothing after it have no extension; the others are one
  // letter too long, one too short, or end in another extension.
  for (const char* none : {"TBM", "A.TBMX", "A.TB", "A.RPM.bak", "A."})
    EXPECT_FALSE(controller::KindOfFileName(none)) << none;
}

TEST(ParameterFileNames, BlockFileNameIsTheUpperCaseNameOfAtMostEightAndTheKindsExtension) {
  EXPECT_EQ(controller::FileNameForBlock("abc1.spm", BlockKind::SwitchPoints), "ABC1.SPM");
  // The folder is dropped and the ten letters of LongerName are cut to eight. The extension is
  // that of the given kind, in capitals.
  EXPECT_EQ(controller::FileNameForBlock("dir/LongerName.tbm", BlockKind::Table), "LONGERNA.TBM");
}

TEST(ParameterFileListing, MatchesTheKindInAnyCaseSortedAsSpelledOnDisk) {
  TempDir dir;
  for (const char* name : {"b.SPM", "A.spm", "c.Spm", "D.TBM", "E.RPM", "F.SPMX", "G"})
    dir.Write(name, kMagic);
  // A folder with a matching extension must stay out of the list, since it cannot be loaded as a
  // file.
  fs::create_directory(dir.path() / "H.SPM");
  EXPECT_EQ(controller::ListParameterFiles(dir.path(), BlockKind::SwitchPoints),
            (std::vector<std::string>{"A.spm", "b.SPM", "c.Spm"}));
  EXPECT_EQ(controller::ListParameterFiles(dir.path(), BlockKind::Table), std::vector<std::string>{"D.TBM"});
}

// The dialog has room for 8 name characters; a longer name would not show in its row, and the
// block would take another name than the file's.
TEST(ParameterFileListing, ListsOnlyNamesOfOneToEightCharacters) {
  TempDir dir;
  // The names have eight, nine, sixteen, zero and one characters before the extension, so both
  // limits are tried from each side. The extension is not counted.
  for (const char* name : {"EIGHTCHR.SPM", "NINECHARS.SPM", "A_VERY_LONG_NAME.spm", ".SPM", "x.SPM"})
    dir.Write(name, kMagic);
  EXPECT_EQ(controller::ListParameterFiles(dir.path(), BlockKind::SwitchPoints),
            (std::vector<std::string>{"EIGHTCHR.SPM", "x.SPM"}));
}

TEST(ParameterFileListing, ShowsTheFirstFiftyOfSixtyInSortedOrder) {
  TempDir dir;
  // Files are made from P159 down to P100, so creation order cannot pass for sorted order.
  // Starting at 100 keeps three digits, which makes text order the same as number order.
  for (int i = 59; i >= 0; --i) dir.Write("P" + std::to_string(100 + i) + ".SPM", kMagic);
  const std::vector<std::string> names = controller::ListParameterFiles(dir.path(), BlockKind::SwitchPoints);
  // Stops the test here on a wrong size, because front and back must not be called on an empty
  // list. The names must be sorted before they are cut to fifty, or P100 could be among those
  // dropped.
  ASSERT_EQ(names.size(), 50u);
  EXPECT_EQ(names.front(), "P100.SPM");
  EXPECT_EQ(names.back(), "P149.SPM");
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

// --- reading and atomic writing -----------------------------------------------------------------

TEST(ParameterFileDisk, ReadingAMissingFileSaysWhichAndWhy) {
  TempDir dir;
  const auto read = controller::ReadParameterFileBytes(dir.path() / "NONE.SPM");
  EXPECT_FALSE(read);
  EXPECT_NE(read.error().find("NONE.SPM"), std::string::npos);
  EXPECT_NE(read.error().find("No such file"), std::string::npos);
}

// A FIFO keeps an open for reading waiting for a writer for ever, and a device may act on an open:
// neither is opened at all. Without the check the FIFO's open blocks this test.
TEST(ParameterFileDisk, AnythingButARegularFileIsRefusedWithoutOpeningIt) {
  TempDir dir;
  // An assertion, since without the FIFO the read below would fail for another reason, a missing
  // file.
  ASSERT_EQ(::mkfifo((dir.path() / "FIFO.TBM").c_str(), 0600), 0);
  fs::create_directory(dir.path() / "DIR.SPM");
  for (const fs::path& file : {dir.path() / "FIFO.TBM", dir.path() / "DIR.SPM", fs::path("/dev/null")}) {
    const auto read = controller::ReadParameterFileBytes(file);
    EXPECT_FALSE(read) << file;
    EXPECT_EQ(read.error(), controller::QuotedFileName(file) + " is no regular file");
  }
}

TEST(ParameterFileDisk, WriteReplacesTheFileAndLeavesNoTemporary) {
  TempDir dir;
  // The old file is longer than the ten new bytes, so writing over it without shortening it would
  // leave a tail of 0xAA.
  dir.Write("A.SPM", Bytes(100, 0xAA));
  const base::Status written = controller::WriteFileAtomically(dir.path() / "A.SPM", kMagic);
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(dir.Read("A.SPM"), kMagic);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"A.SPM"});
  // The file put in place brings its own permissions with it, so the owner must still be able to
  // read it after the save.
  const auto perms = fs::status(dir.path() / "A.SPM").permissions();
  EXPECT_NE(perms & fs::perms::owner_read, fs::perms::none);
}

TEST(ParameterFileDisk, TargetThatIsADirectoryFailsAndLeavesEverythingAsItWas) {
  TempDir dir;
  fs::create_directory(dir.path() / "A.TBM");
  // A file cannot be renamed over a folder. The content inside shows that the folder was not
  // cleared away to make room either.
  dir.Write("A.TBM/inside", Bytes{1, 2, 3});
  const base::Status written = controller::WriteFileAtomically(dir.path() / "A.TBM", kMagic);
  EXPECT_FALSE(written);
  EXPECT_FALSE(written.error().empty());
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"A.TBM"}) << "the temporary file was left behind";
  EXPECT_EQ(dir.Read("A.TBM/inside"), (Bytes{1, 2, 3}));
}

TEST(ParameterFileDisk, MissingDirectoryFailsWithAReason) {
  TempDir dir;
  const base::Status written = controller::WriteFileAtomically(dir.path() / "nodir" / "A.SPM", kMagic);
  EXPECT_FALSE(written);
  EXPECT_NE(written.error().find("No such file"), std::string::npos);
  // The failed save must not create the missing folder on its own.
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(ParameterFileDisk, ReadOnlyDirectoryKeepsTheOldFile) {
  // Permission bits do not stop root, so the save would succeed and the test would fail for no
  // fault in the code.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  TempDir dir;
  dir.Write("A.SPM", Bytes{9, 9});
  // Without write permission on the folder no entry in it can be created or renamed, even though
  // A.SPM itself is writable. Read and execute stay so that the checks below can still list the
  // folder and open the file.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_FALSE(controller::WriteFileAtomically(dir.path() / "A.SPM", kMagic));
  EXPECT_EQ(dir.Read("A.SPM"), (Bytes{9, 9}));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"A.SPM"});
}

}  // namespace
}  // namespace tool
