// Keeping and re-opening curves: the recording folder, --open and --export, and their files byte for
// byte.
#include "recorder/acquisition/curve_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "acquisition_fixture.h"
#include "curve_peer.h"
#include "controller/curve_csv.h"
#include "controller/curve_json.h"
#include "recorder/acquisition/curve_receive.h"
#include "controller/curve_recording.h"
#include "tests/e2e/tmux_session.h"
#include "tests/scratch_folder.h"

namespace recorder::acquisition::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Reads in binary mode, so line ends arrive unchanged and comparisons hold byte for byte. A file
// that cannot be opened gives an empty string, so a missing export shows up as a text mismatch
// rather than as an error here.
std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Bytes FileBytes(const fs::path& file) {
  const std::string text = FileText(file);
  return {text.begin(), text.end()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the caller opens it. A file of the same name is replaced.
void WriteBytes(const fs::path& file, const Bytes& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  // A directory iterator gives its entries in no particular order; sorting lets the tests compare
  // with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// 31 December 2026, 12:15:00.
std::tm NewYearsEve() {
  // Handed to CurveRecordDir as its clock, so that the names of kept files are known in advance:
  // K1-20261231-121500.
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 stand for December 2026.
  t.tm_year = 126, t.tm_mon = 11, t.tm_mday = 31, t.tm_hour = 12, t.tm_min = 15, t.tm_sec = 0;
  return t;
}

// A move with a speed worth the name.
Bytes MoveFrame() { return SCurveFrame(200, 50000, 3000, 7); }

// Four samples: three used, too few for the spline, so every value can be worked out by hand.
const Bytes kSmallFrame = Frame(Header(1000), {0, 400, 999, 1000});

// Lag is command minus position: 300 - 400 = -100 and 600 - 999 = -399. Among the figures,
// peak_lag is the magnitude 399, rms_lag is the root of (0 + 100² + 399²) / 3 = 237.49, and
// final_error is 1000 - 999 = 1. The arrival is at sample 2, 2 × 0.327 = 0.654 ms, written with
// two decimals as 0.65. The fourth sample, 1000, is not among the used ones.
constexpr const char* kSmallJson = R"({
  "receive_result": 1,
  "curve_index": 0,
  "position_curve": [0, 400, 999],
  "speed_curve": [0, 0, 0],
  "lag_curve": [0, -100, -399],
  "command_curve": [0, 300, 600, 0],
  "sample_count": 3,
  "curve_minimum": [0, 0, -399],
  "curve_maximum": [1050, 0, 0],
  "view_begin": [0, 0, 0],
  "view_end": [3, 3, 3],
  "curve_colour": 12,
  "ramp_divisor": 1,
  "max_speed": 3000,
  "target_speed": 1500,
  "lag_distance": 40,
  "kv_factor": 25,
  "sample_period": 300,
  "target_position": 1000,
  "peak_speed": 0,
  "curve_valid": 1,
  "peak_lag": 0,
  "figures": {"window": 1, "settled": true, "command_ms": null, "arrival_ms": 0.65, "settle_ms": 0.65, "settle_after_command_ms": null, "overshoot": 0, "overshoot_percent": 0.00, "peak_lag": 399, "rms_lag": 237.49, "final_error": 1, "peak_speed": 0, "speed_ratio_percent": 0.00}
}
)";

// One row for each used sample, so the fourth entry of the JSON's command curve has no row. With a
// sample period of 300 the rows are 300 × 0.00109 = 0.327 ms apart.
constexpr const char* kSmallCsv =
    "sample,time_ms,position,command,speed,lag\n"
    "0,0,0,0,0,0\n"
    "1,0.327,400,300,0,-100\n"
    "2,0.654,999,600,0,-399\n";

// Gives each test a scratch folder for its input frames and an export folder inside it. Write and
// Export are the two steps of most tests; err holds what the last export reported.
class CurveFilesTest : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const Bytes& bytes) {
    const fs::path file = scratch.path() / name;
    WriteBytes(file, bytes);
    return file;
  }

  // Runs the export as the command line would and returns its exit status. The order of the frames
  // matters: the first becomes curve 0, the second curve 1. The old messages are dropped first, so
  // a test that exports in a loop can compare err as a whole.
  int Export(std::vector<fs::path> frames, controller::LagFormula lag = controller::LagFormula::CommandMinusPosition) {
    err.str({});
    return RunCurveExport({std::move(frames), out, {}}, lag, err);
  }

  testing_support::ScratchFolder scratch;
  // Built from scratch, which therefore has to be declared before it. The fixture only names this
  // folder and does not make it, so its absence after a failed export proves that nothing was
  // written.
  fs::path out = scratch.path() / "export";
  std::ostringstream err;
};

TEST_F(CurveFilesTest, ExportWritesTheJsonAndCsvOfASmallFrameByteForByte) {
  ASSERT_EQ(Export({Write("small.frame", kSmallFrame)}), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  // The full listing also shows that no other file, such as a temporary one, stays behind in the
  // export folder.
  EXPECT_EQ(Names(out), (std::vector<std::string>{"small.csv", "small.json"}));
  EXPECT_EQ(FileText(out / "small.json"), kSmallJson);
  EXPECT_EQ(FileText(out / "small.csv"), kSmallCsv);
}

TEST_F(CurveFilesTest, ASecondFrameIsK2AndTheLagFollowsTheBuild) {
  ASSERT_EQ(Export({Write("one.frame", MoveFrame()), Write("two.dat", kSmallFrame)},
                   controller::LagFormula::TargetMinusPosition),
            0)
      << err.str();
  // The export is named after the frame's file name without its extension, whatever that is:
  // two.dat gives two.json.
  const std::string two = FileText(out / "two.json");
  EXPECT_NE(two.find("\"curve_index\": 1,"), std::string::npos) << two;
  EXPECT_NE(two.find("\"curve_colour\": 9,"), std::string::npos) << two;
  // Target minus position with the target 1000: 1000 - 0, 1000 - 400 and 1000 - 999. The command
  // plays no part in this formula.
  EXPECT_NE(two.find("\"lag_curve\": [1000, 600, 1],"), std::string::npos) << two;
  EXPECT_NE(FileText(out / "one.json").find("\"curve_index\": 0,"), std::string::npos);
  // The heading is 42 characters long, line end included.
  EXPECT_EQ(FileText(out / "one.csv").substr(0, 42), "sample,time_ms,position,command,speed,lag\n");
}

// Sample k's time is k × 0.00109 × sample_period ms, as the plots' time axis has it, written exactly.
TEST(CurveCsvTest, SampleTimesAreTheTimeAxisInExactMilliseconds) {
  // The periods cover the smallest step, a negative period, the largest 16-bit value and one whose
  // product has trailing zeros to drop: 2 × 1.09 is written 2.18. Exact decimals are expected, so
  // 32767 × 0.00109 has to come out as 35.71603 without rounding noise.
  struct Case {
    std::int16_t sample_period;
    const char* times;  // of samples 0, 1 and 2
  } cases[] = {{300, "0 0.327 0.654"},
               {1, "0 0.00109 0.00218"},
               {-300, "0 -0.327 -0.654"},
               {32767, "0 35.71603 71.43206"},
               {1000, "0 1.09 2.18"}};
  for (const Case& c : cases) {
    auto record = controller::MakeCurveRecord(0);
    record->sample_count = 3;
    record->sample_period = c.sample_period;
    std::istringstream csv(controller::CurveCsv(*record));
    std::string line, times;
    // Takes the heading off, so that the loop sees sample rows only.
    std::getline(csv, line);
    while (std::getline(csv, line)) {
      // The time is the field between the first two commas. In "1,0.327,400" they are at 1 and 7,
      // so the field starts at 2 and is 7 - 1 - 1 = 5 characters long.
      const auto first = line.find(',');
      times += (times.empty() ? "" : " ") + line.substr(first + 1, line.find(',', first + 1) - first - 1);
    }
    EXPECT_EQ(times, c.times) << c.sample_period;
  }
}

// The small frame with one header byte changed.
Bytes SmallFrameWith(std::size_t offset, std::uint8_t byte) {
  Bytes frame = kSmallFrame;
  frame[offset] = byte;
  return frame;
}

// Every failure is one line on stderr and exit status 1, and nothing is written.
TEST_F(CurveFilesTest, ExportOfAFrameThatCannotBeOpenedFailsWithOneLineAndWritesNothing) {
  Bytes cut = MoveFrame();
  // The move's frame is longer than this, so the resize cuts it and the end sign goes with the
  // rest.
  cut.resize(500);
  const fs::path good = Write("good.frame", kSmallFrame);
  // Opened for reading, a FIFO would wait for a writer for ever.
  const fs::path fifo = scratch.path() / "fifo.frame";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Where a good frame stands before a bad one, the absent export folder shows that every frame is
  // opened before anything is written. Three equal frames break two rules at once; the message
  // expected is the one about their number, so that check has to come before the one for equal
  // names.
  struct Case {
    const char* name;
    std::vector<fs::path> frames;
    std::string message;
  } cases[] = {
      {"missing",
       {good, scratch.path() / "gone.frame"},
       "cannot read " + (scratch.path() / "gone.frame").string() + ": No such file or directory"},
      {"cut",
       {Write("cut.frame", cut)},
       (scratch.path() / "cut.frame").string() +
           ": the frame breaks off after 500 bytes, without the end sign"},
      {"empty file",
       {Write("empty.frame", {})},
       (scratch.path() / "empty.frame").string() +
           ": the frame breaks off after 0 bytes, without the end sign"},
      {"a folder", {scratch.path()}, "cannot read " + scratch.path().string() + ": Is a directory"},
      {"a FIFO", {good, fifo}, "cannot read " + fifo.string() + ": it is a FIFO, not a regular file"},
      {"a device", {"/dev/null"}, "cannot read /dev/null: it is a character device, not a regular file"},
      {"no frame", {}, "--export needs the frames to export (--open=FILE)"},
      {"the same name twice", {good, good}, "two frames named good would be exported to the same files"},
      {"three frames", {good, good, good}, "--export takes at most two frames (K1 and K2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Export(c.frames), 1);
    EXPECT_EQ(err.str(), c.message + "\n");
    EXPECT_FALSE(fs::exists(out));
  }
}

// A frame file is the recorder's own: one whose header is not made of digit characters is refused
// at its first other byte, however the rest of it looks.
TEST_F(CurveFilesTest, AFrameWhoseHeaderIsNotMadeOfDigitCharactersIsRefusedAtItsFirstOtherByte) {
  Bytes noise(64);
  // Byte 0 is 97, or 0x61, which already lies outside '0' to '?', so the refusal is expected at
  // offset 0.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 151 + 97);
  // The digit characters run from 0x30 to 0x3f. '/' is 0x2f and '@' is 0x40, the direct neighbours
  // on either side, so a range check that is off by one fails here.
  const struct Case {
    const char* name;
    Bytes bytes;
    const char* first_other;
  } cases[] = {
      {"noise", noise, "0 of its header is 0x61"},
      {"a byte above the digits", SmallFrameWith(29, '@'), "29 of its header is 0x40"},
      {"a byte below them", SmallFrameWith(3, '/'), "3 of its header is 0x2f"},
      {"the end sign inside the header", SmallFrameWith(25, 'E'), "25 of its header is 0x45"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Write("strange.frame", c.bytes);
    EXPECT_EQ(Export({file}), 1);
    EXPECT_EQ(err.str(), file.string() + ": not a curve frame: byte " + c.first_other +
                             ", not a digit character ('0' to '?')\n");
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(CurveFilesTest, ExportIntoAFileThatIsNoFolderFails) {
  // A regular file takes the place of the export folder, so the folder cannot be made.
  WriteBytes(out, {'x'});
  EXPECT_EQ(Export({Write("small.frame", kSmallFrame)}), 1);
  const std::string message = err.str();
  // Position 0 means that the message begins with this text. The reason after it comes from the
  // system and is left open.
  EXPECT_EQ(message.find("cannot make " + out.string() + ": "), 0u) << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

// --open takes a file through the receive's rules: a full buffer without end sign, a frame without
// a usable sample.
TEST_F(CurveFilesTest, OpenFollowsTheReceiveRules) {
  Bytes full = RampFrame(2900, 3);
  // The file is longer than the buffer, and the samples beyond it are dropped: 2828 of the 2900
  // remain. They are the first ones, as the last position, 2827 × 3 = 8481, shows.
  full.resize(protocol::CURVE_BUFFER_SIZE + 100);
  auto record = controller::MakeCurveRecord(0);
  const base::Status opened =
      OpenCurveFile(Write("full.frame", full), *record, controller::LagFormula::CommandMinusPosition);
  ASSERT_TRUE(opened) << opened.error();
  EXPECT_EQ(record->sample_count, 2828);
  EXPECT_EQ(record->position_curve[2827], 2827 * 3);
  // The same record is used again on purpose: the 2828 samples of the first file must not survive
  // the opening of a frame that has none.
  ASSERT_TRUE(OpenCurveFile(Write("none.frame", RampFrame(1)), *record, controller::LagFormula::CommandMinusPosition));
  EXPECT_EQ(record->sample_count, 0);
  EXPECT_EQ(record->curve_valid, 0);
}

// The character where a sample would have its sign is not evaluated, and not looked at.
TEST_F(CurveFilesTest, TheHeadersUnevaluatedSignCharacterMayBeAnyByte) {
  // 0xFF is no digit character and would be refused elsewhere in the header. At this offset it
  // must change nothing, so the JSON has to equal that of the untouched frame.
  ASSERT_EQ(Export({Write("small.frame", SmallFrameWith(protocol::CURVE_UNUSED_SIGN, 0xFF))}), 0)
      << err.str();
  EXPECT_EQ(FileText(out / "small.json"), kSmallJson);
}

// Adds a line with a simulated controller and a recording folder, so that a curve can be received
// and kept in one call.
class RecordDirTest : public CurveFilesTest {
 protected:
  int Receive(controller::CurveRecord& record, const Bytes& frame, const controller::CurveRecordDir& dir) {
    CurvePeer peer('c', frame);
    rig.Connect(peer);
    // Cleared for each receive, so that a test can address the calls by their index.
    feedback.calls.clear();
    return CurveReceive(record, ReceiveSetup{kQtam, kReceiveTextsGerman, feedback, &dir});
  }

  // The rig needs a peer when it is built, so this one has to be declared before it. Receive then
  // connects a peer of its own that carries the frame.
  CurvePeer silent_{'c', {}};
  LineRig rig{silent_};
  RecordingFeedback feedback;
  // Only a path: each test decides whether the folder exists, through Prepare, by making it
  // itself, or by leaving it out.
  fs::path kept = scratch.path() / "kept";
};

// The kept frame is what the controller sent after "K"; opening it gives the same curves and so
// the same JSON, byte for byte.
TEST_F(RecordDirTest, AKeptFrameOpensToTheSameJson) {
  const base::Status prepared = controller::CurveRecordDir::Prepare(kept);
  ASSERT_TRUE(prepared) << prepared.error();
  const controller::CurveRecordDir dir(kept, NewYearsEve);
  auto received = controller::MakeCurveRecord(0);
  ASSERT_EQ(Receive(*received, MoveFrame(), dir), 1);
  EXPECT_EQ(Names(kept), (std::vector<std::string>{"K1-20261231-121500.csv", "K1-20261231-121500.frame",
                                                   "K1-20261231-121500.json"}));
  EXPECT_EQ(FileBytes(kept / "K1-20261231-121500.frame"), MoveFrame());
  const std::string json = FileText(kept / "K1-20261231-121500.json");
  EXPECT_EQ(json, controller::CurveJson(*received, 1));
  // Guards the comparison below: with speeds of zero, as in the small frame, equal JSON would say
  // little about the speed being worked out again on opening.
  EXPECT_NE(received->peak_speed, 0) << "a curve with a speed";

  // A fresh record, so that all it holds comes from the kept frame and nothing from the receive.
  auto opened = controller::MakeCurveRecord(0);
  const base::Status kept_opened =
      OpenCurveFile(kept / "K1-20261231-121500.frame", *opened, controller::LagFormula::CommandMinusPosition);
  ASSERT_TRUE(kept_opened) << kept_opened.error();
  EXPECT_EQ(controller::CurveJson(*opened, 1), json);
  ASSERT_EQ(Export({kept / "K1-20261231-121500.frame"}), 0) << err.str();
  EXPECT_EQ(FileText(out / "K1-20261231-121500.json"), json);
  EXPECT_EQ(FileText(out / "K1-20261231-121500.csv"), FileText(kept / "K1-20261231-121500.csv"));
}

// Within one second the names get -2, -3, …; a file of that name from elsewhere is left alone; K2
// has its own names; a frame without samples is kept too.
TEST_F(RecordDirTest, NoKeptFileIsEverOverwritten) {
  fs::create_directory(kept);
  // Only the .json of -2 is taken, yet the second curve must pass over -2 for all three files,
  // since they share one name. The first curve gets the plain name, the second goes on to -3.
  WriteBytes(kept / "K1-20261231-121500-2.json", {'m', 'i', 'n', 'e'});
  const controller::CurveRecordDir dir(kept, NewYearsEve);
  auto k1 = controller::MakeCurveRecord(0);
  auto k2 = controller::MakeCurveRecord(1);
  const Bytes empty = Frame(Header(10), {});
  ASSERT_EQ(Receive(*k1, MoveFrame(), dir), 1);
  ASSERT_EQ(Receive(*k1, kSmallFrame, dir), 1);
  ASSERT_EQ(Receive(*k2, empty, dir), 1);
  // '-' sorts before '.', which is why the numbered names stand ahead of the plain ones.
  EXPECT_EQ(Names(kept), (std::vector<std::string>{"K1-20261231-121500-2.json", "K1-20261231-121500-3.csv",
                                                   "K1-20261231-121500-3.frame", "K1-20261231-121500-3.json",
                                                   "K1-20261231-121500.csv", "K1-20261231-121500.frame",
                                                   "K1-20261231-121500.json", "K2-20261231-121500.csv",
                                                   "K2-20261231-121500.frame", "K2-20261231-121500.json"}));
  EXPECT_EQ(FileText(kept / "K1-20261231-121500-2.json"), "mine");
  EXPECT_EQ(FileBytes(kept / "K1-20261231-121500.frame"), MoveFrame());
  EXPECT_EQ(FileBytes(kept / "K1-20261231-121500-3.frame"), kSmallFrame);
  EXPECT_EQ(FileBytes(kept / "K2-20261231-121500.frame"), empty);
  EXPECT_EQ(FileText(kept / "K2-20261231-121500.csv"), "sample,time_ms,position,command,speed,lag\n");
}

// A curve that cannot be kept is reported in a box after the window has gone; the receive stands.
TEST_F(RecordDirTest, ACurveThatCannotBeKeptIsReportedAndTheReceiveStands) {
  const controller::CurveRecordDir dir(kept, NewYearsEve);  // never made
  auto record = controller::MakeCurveRecord(0);
  ASSERT_EQ(Receive(*record, kSmallFrame, dir), 1);
  EXPECT_EQ(record->sample_count, 3);
  // The box is the fourth call and follows "close". It names the curve without an extension, as
  // the failure concerns all three files, and gives the system's reason.
  ASSERT_EQ(feedback.calls.size(), 4u);
  EXPECT_EQ(feedback.calls[2], "close");
  EXPECT_EQ(feedback.calls[3],
            "box|KURVE NICHT GESPEICHERT !|K1-20261231-121500|No such file or directory|OK");
}

TEST_F(RecordDirTest, NamesCarryTheLocalDateAndTime) {
  fs::create_directory(kept);
  // Without a clock argument the real time is used, so only the shape of the name can be checked.
  const controller::CurveRecordDir dir(kept);
  auto k2 = controller::MakeCurveRecord(1);
  ASSERT_EQ(Receive(*k2, kSmallFrame, dir), 1);
  const std::vector<std::string> names = Names(kept);
  ASSERT_EQ(names.size(), 3u);
  // The .csv sorts first of the three. The seconds may begin with 6, which leaves room for a leap
  // second.
  EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(K2-20\d\d[01]\d[0-3]\d-[0-2]\d[0-5]\d[0-6]\d\.csv)")))
      << names[0];
}

TEST(CurveRecordDirTest, PrepareMakesAMissingFolderAndRefusesAFile) {
  testing_support::ScratchFolder scratch;
  // Neither "a" nor "b" exists yet, so Prepare has to make the parent folder as well.
  const base::Status made = controller::CurveRecordDir::Prepare(scratch.path() / "a" / "b");
  EXPECT_TRUE(made) << made.error();
  EXPECT_TRUE(fs::is_directory(scratch.path() / "a" / "b"));
  WriteBytes(scratch.path() / "file", {'x'});
  const base::Status refused = controller::CurveRecordDir::Prepare(scratch.path() / "file");
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.error().find("cannot keep curves in " + (scratch.path() / "file").string() + ": "), 0u)
      << refused.error();
}

}  // namespace
}  // namespace recorder::acquisition::testing
