#include "tool/files/parameter_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/scratch_folder.h"
#include "tests/tool/tool_fixture.h"
#include "tool/parameter_blocks.h"

namespace tool {
namespace {

namespace fs = std::filesystem;
using protocol::BlockKind;
using Bytes = std::vector<std::uint8_t>;

const Bytes kMagic{'V', 'L', 'M', 'R', ' ', '0', '0', '0', '3', 0};

Bytes WithMagic(std::initializer_list<std::uint8_t> block) {
  Bytes bytes = kMagic;
  bytes.insert(bytes.end(), block);
  return bytes;
}

void Put32(Bytes& bytes, std::int32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i)));
}

// A table file: the magic, the eight header values, the given entries.
Bytes TableFile(std::vector<std::int32_t> header, std::vector<std::int32_t> entries) {
  Bytes bytes = kMagic;
  for (std::int32_t value : header) Put32(bytes, value);
  for (std::int32_t value : entries) Put32(bytes, value);
  return bytes;
}

// A fresh, empty directory for each test.
using TempDir = testing_support::ScratchFolder;

// --- layouts ------------------------------------------------------------------------------------

TEST(ParameterFileLayout, RampIsTheMagicAndSevenLittleEndianFields) {
  const protocol::RampBlock block{500, 100, 100, 0, 0x1234, 1, -1};
  EXPECT_EQ(EncodeRampFile(block),
            WithMagic({0xF4, 0x01, 100, 0, 100, 0, 0, 0, 0x34, 0x12, 1, 0, 0xFF, 0xFF}));
}

TEST(ParameterFileLayout, SwitchPointsAreLogicThenPositionInTheOrderL1L2R1R2) {
  protocol::SwitchPointBlock block;
  block.points[0] = {1, 2};
  block.points[2] = {0, 65535};
  block.points[3] = {1, 0x0102};
  EXPECT_EQ(EncodeSwitchPointFile(block), WithMagic({1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 1, 0, 2, 1}));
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
  for (int i = 0; i < 12; ++i) angles[static_cast<std::size_t>(i)] = 1000 * i - 1;
  const Bytes bytes = EncodeTableFile(block, angles);
  ASSERT_EQ(bytes.size(), 82u);
  EXPECT_EQ(bytes,
            TableFile({3, 1, 0, 1, 1, 1, 10, 2}, {-1, 999, 1999, 2999, 3999, 4999, 5999, 6999, 7999, 8999}));
}

TEST(ParameterFileLayout, EachKindReadsBackWhatWasWritten) {
  const protocol::RampBlock ramp{250, 30, 17, 1, 400, 0, 7};
  EXPECT_EQ(DecodeRampFile(EncodeRampFile(ramp)), ramp);

  protocol::SwitchPointBlock points;
  points.points[1] = {1, 40000};
  EXPECT_EQ(DecodeSwitchPointFile(EncodeSwitchPointFile(points)), points);

  protocol::TableBlock table{.position_count = 1440, .turn_count = 256};
  protocol::AngleTable angles{};
  for (std::size_t i = 0; i < angles.size(); ++i) angles[i] = static_cast<std::int32_t>(i * 728);
  const auto contents = DecodeTableFile(EncodeTableFile(table, angles));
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
    if (bytes.size() == kMagic.size()) bytes.resize(bytes.size() + 40, 0);  // a block after the magic
    EXPECT_FALSE(DecodeRampFile(bytes));
    EXPECT_FALSE(DecodeSwitchPointFile(bytes));
    EXPECT_FALSE(DecodeTableFile(bytes));
  }
}

TEST(ParameterFileLoad, ShortRampFileGivesZeroForTheFieldsItLacks) {
  // max_speed and target_speed whole, lag_distance only half there.
  const auto ramp = DecodeRampFile(WithMagic({0x2C, 0x01, 50, 0, 9}));
  ASSERT_TRUE(ramp);
  EXPECT_EQ(*ramp, (protocol::RampBlock{300, 50, 0, 0, 0, 0, 0}));
  EXPECT_EQ(DecodeRampFile(kMagic), (protocol::RampBlock{0, 0, 0, 0, 0, 0, 0}));
}

TEST(ParameterFileLoad, ShortSwitchPointFileFillsWhatItHoldsByteForByte) {
  const auto points = DecodeSwitchPointFile(WithMagic({1, 0, 7, 0, 1, 0, 0x34}));
  ASSERT_TRUE(points);
  EXPECT_EQ(points->points[0], (protocol::SwitchPoint{1, 7}));
  EXPECT_EQ(points->points[1], (protocol::SwitchPoint{1, 0x34}));
  EXPECT_EQ(points->points[2], (protocol::SwitchPoint{}));
  EXPECT_EQ(points->points[3], (protocol::SwitchPoint{}));
}

TEST(ParameterFileLoad, ShortTableFileGivesZeroForTheEntriesItLacks) {
  const auto contents = DecodeTableFile(TableFile({2, 0, 1, 0, 0, 1, 10, 1}, {11, 22, 33}));
  ASSERT_TRUE(contents);
  EXPECT_EQ(contents->block.position_count, 10);
  EXPECT_EQ(contents->block.start_mode, 1);
  EXPECT_EQ(contents->angles[2], 33);
  EXPECT_TRUE(
      std::all_of(contents->angles.begin() + 3, contents->angles.end(), [](int v) { return v == 0; }));
}

TEST(ParameterFileLoad, TableHeaderThatEndsEarlyKeepsTheDefaultsForTheRest) {
  const auto contents = DecodeTableFile(TableFile({5, 1, 1}, {}));
  ASSERT_TRUE(contents);
  EXPECT_EQ(contents->block.position_width, 5);
  EXPECT_EQ(contents->block.start_mode, 1);
  EXPECT_EQ(contents->block.position_count, 10);
  EXPECT_EQ(contents->block.turn_count, 1);
  EXPECT_EQ(contents->angles, protocol::AngleTable{});
}

TEST(ParameterFileLoad, TablePositionCountOutside0To1440IsRefused) {
  for (const std::int32_t count : {-1, -100000, 1441, 0x7FFFFFFF})
    EXPECT_FALSE(DecodeTableFile(TableFile({1, 0, 0, 0, 0, 1, count, 1}, {5, 6}))) << count;
  for (const std::int32_t count : {0, 1440})
    EXPECT_TRUE(DecodeTableFile(TableFile({1, 0, 0, 0, 0, 1, count, 1}, {5, 6}))) << count;
}

class WorkingCopyFiles : public tool::testing::ToolFixture {
 protected:
  WorkingCopyFiles() { ResetParameterBlocks(); }
  ~WorkingCopyFiles() override { ResetParameterBlocks(); }
};

TEST_F(WorkingCopyFiles, AFileOfNoKindLeavesTheWorkingCopyUnchanged) {
  Blocks().angle_table[3] = 99;
  const ParameterBlocks before = Blocks();
  EXPECT_FALSE(StoreParameterFile(BlockKind::Table, TableFile({1, 0, 0, 0, 0, 1, 2000, 1}, {})));
  EXPECT_FALSE(StoreParameterFile(BlockKind::Ramp, Bytes{'X'}));
  EXPECT_EQ(Blocks(), before);
}

// Entries past the file's count become unset and the table counts as prepared for its count: a
// count raised later must never bring back, or send, the positions of an earlier table.
TEST_F(WorkingCopyFiles, TableFileReplacesHeaderAndTheWholeAngleTable) {
  Blocks().angle_table[5] = 99;
  prepared_count() = 20;
  ASSERT_TRUE(StoreParameterFile(BlockKind::Table, TableFile({4, 0, 0, 0, 0, 1, 2, 3}, {7, 8})));
  EXPECT_EQ(Blocks().table.position_width, 4);
  EXPECT_EQ(Blocks().table.turn_count, 3);
  EXPECT_EQ(Blocks().angle_table[1], 8);
  EXPECT_EQ(Blocks().angle_table[2], protocol::ANGLE_UNSET);
  EXPECT_EQ(Blocks().angle_table[5], protocol::ANGLE_UNSET);
  EXPECT_EQ(Blocks().angle_table[1439], protocol::ANGLE_UNSET);
  EXPECT_EQ(prepared_count(), 2);
  EXPECT_EQ(EncodeParameterFile(BlockKind::Table), TableFile({4, 0, 0, 0, 0, 1, 2, 3}, {7, 8}));
  Blocks().table.position_count = 6;
  AngleTablePrepare();
  EXPECT_EQ(Blocks().angle_table[5], protocol::ANGLE_UNSET);
}

// --- names --------------------------------------------------------------------------------------

TEST(ParameterFileNames, KindComesFromTheExtensionInAnyCase) {
  EXPECT_EQ(KindOfFileName("A.RPM"), BlockKind::Ramp);
  EXPECT_EQ(KindOfFileName("b.spm"), BlockKind::SwitchPoints);
  EXPECT_EQ(KindOfFileName("x.y.TbM"), BlockKind::Table);
  for (const char* none : {"TBM", "A.TBMX", "A.TB", "A.RPM.bak", "A."})
    EXPECT_FALSE(KindOfFileName(none)) << none;
}

TEST(ParameterFileNames, BlockFileNameIsTheUpperCaseNameOfAtMostEightAndTheKindsExtension) {
  EXPECT_EQ(FileNameForBlock("abc1.spm", BlockKind::SwitchPoints), "ABC1.SPM");
  EXPECT_EQ(FileNameForBlock("dir/LongerName.tbm", BlockKind::Table), "LONGERNA.TBM");
}

TEST(ParameterFileListing, MatchesTheKindInAnyCaseSortedAsSpelledOnDisk) {
  TempDir dir;
  for (const char* name : {"b.SPM", "A.spm", "c.Spm", "D.TBM", "E.RPM", "F.SPMX", "G"})
    dir.Write(name, kMagic);
  fs::create_directory(dir.path() / "H.SPM");
  EXPECT_EQ(ListParameterFiles(dir.path(), BlockKind::SwitchPoints),
            (std::vector<std::string>{"A.spm", "b.SPM", "c.Spm"}));
  EXPECT_EQ(ListParameterFiles(dir.path(), BlockKind::Table), std::vector<std::string>{"D.TBM"});
}

// The dialog has room for 8 name characters; a longer name would not show in its row, and the
// block would take another name than the file's.
TEST(ParameterFileListing, ListsOnlyNamesOfOneToEightCharacters) {
  TempDir dir;
  for (const char* name : {"EIGHTCHR.SPM", "NINECHARS.SPM", "A_VERY_LONG_NAME.spm", ".SPM", "x.SPM"})
    dir.Write(name, kMagic);
  EXPECT_EQ(ListParameterFiles(dir.path(), BlockKind::SwitchPoints),
            (std::vector<std::string>{"EIGHTCHR.SPM", "x.SPM"}));
}

TEST(ParameterFileListing, ShowsTheFirstFiftyOfSixtyInSortedOrder) {
  TempDir dir;
  for (int i = 59; i >= 0; --i) dir.Write("P" + std::to_string(100 + i) + ".SPM", kMagic);
  const std::vector<std::string> names = ListParameterFiles(dir.path(), BlockKind::SwitchPoints);
  ASSERT_EQ(names.size(), 50u);
  EXPECT_EQ(names.front(), "P100.SPM");
  EXPECT_EQ(names.back(), "P149.SPM");
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

// --- reading and atomic writing -----------------------------------------------------------------

TEST(ParameterFileDisk, ReadingAMissingFileSaysWhichAndWhy) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(ReadParameterFileBytes(dir.path() / "NONE.SPM", error));
  EXPECT_NE(error.find("NONE.SPM"), std::string::npos);
  EXPECT_NE(error.find("No such file"), std::string::npos);
}

TEST(ParameterFileDisk, WriteReplacesTheFileAndLeavesNoTemporary) {
  TempDir dir;
  dir.Write("A.SPM", Bytes(100, 0xAA));
  std::string error;
  ASSERT_TRUE(WriteFileAtomically(dir.path() / "A.SPM", kMagic, error)) << error;
  EXPECT_EQ(dir.Read("A.SPM"), kMagic);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"A.SPM"});
  const auto perms = fs::status(dir.path() / "A.SPM").permissions();
  EXPECT_NE(perms & fs::perms::owner_read, fs::perms::none);
}

TEST(ParameterFileDisk, TargetThatIsADirectoryFailsAndLeavesEverythingAsItWas) {
  TempDir dir;
  fs::create_directory(dir.path() / "A.TBM");
  dir.Write("A.TBM/inside", Bytes{1, 2, 3});
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir.path() / "A.TBM", kMagic, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"A.TBM"}) << "the temporary file was left behind";
  EXPECT_EQ(dir.Read("A.TBM/inside"), (Bytes{1, 2, 3}));
}

TEST(ParameterFileDisk, MissingDirectoryFailsWithAReason) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir.path() / "nodir" / "A.SPM", kMagic, error));
  EXPECT_NE(error.find("No such file"), std::string::npos);
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(ParameterFileDisk, ReadOnlyDirectoryKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  TempDir dir;
  dir.Write("A.SPM", Bytes{9, 9});
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(dir.path() / "A.SPM", kMagic, error));
  EXPECT_EQ(dir.Read("A.SPM"), (Bytes{9, 9}));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"A.SPM"});
}

}  // namespace
}  // namespace tool
