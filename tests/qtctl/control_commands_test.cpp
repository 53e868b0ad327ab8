// qtctl's control commands and the curve fetch against the simulated controller of each model:
// the answers in text and JSON, the waits on the fake clock, and the faults that end them.
#include "qtctl/control_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "controller/parameter_files.h"
#include "protocol/control.h"
#include "recorder/profile.h"
#include "tests/png_read.h"
#include "tests/qtctl/qtctl_rig.h"
#include "tests/qtctl/recorder_export.h"

namespace qtctl {
namespace {

namespace fs = std::filesystem;

// Runs status, move, jog, release, reset, zero and fetch through the rig, with Run adding the
// model and Restart putting a controller with named faults in place. A test is mostly a short
// session: the controller keeps its position, alarm and last curve from one command to the next,
// so the order of the calls is part of what is checked. Waiting happens on the rig's fake clock. A
// fetch turns the last move into files in a folder, which the tests then compare with the
// recorder's own export, with limits and with failures.
struct Model {
  std::string name;
  char address;
  const recorder::RecorderProfile* recorder;  // the model's curve recorder
};

void PrintTo(const Model& model, std::ostream* os) { *os << model.name; }

// A failing EXPECT_TRUE around this shows just false, so the calls add the text searched, out or
// err, to the message.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ControlCommands : public testing::QtctlRig, public ::testing::TestWithParam<Model> {
 protected:
  ControlCommands() { StartController(GetParam().address); }

  // Keeps the model and changes the faults, so a test can go on with a controller that fails in a
  // chosen way.
  void Restart(const std::vector<std::string>& faults) { StartController(GetParam().address, faults); }

  // The words come by value, so the model can be put in front and the list moved on without
  // touching the caller's.
  int Run(std::vector<std::string> args) {
    args.insert(args.begin(), "--model=" + GetParam().name);
    return Qtctl(std::move(args));
  }
};

TEST_P(ControlCommands, StatusGivesTheLampsTheCountAndThePosition) {
  // A new controller stands at position 1 of 10, ready and in position, which fixes every value in
  // the two texts below.
  ASSERT_EQ(Run({"status"}), 0) << err.str();
  EXPECT_EQ(out.str(),
            "ready            yes\nin position      yes\nlamps            ready in_position\n"
            "position count   10\nactual position  1\n");
  ASSERT_EQ(Run({"--json", "status"}), 0);
  EXPECT_EQ(
      out.str(),
      "{\"command\":\"status\",\"args\":[],\"ok\":true,\"status\":0,\"ready\":true,\"in_position\":true,"
      "\"lamps\":{\"ready\":true,\"in_position\":true,\"acknowledge\":false,\"direction_left\":false,"
      "\"direction_right\":false,\"switch_1\":false,\"switch_2\":false,\"alarm\":false},"
      "\"position_count\":10,\"actual_position\":1,\"start_by_command\":false}\n");
}

TEST_P(ControlCommands, StatusOfAControllerThatIsNotReadyOrDoesNotAnswerIsStatus1) {
  Restart({"not-ready"});
  // This controller answers, so the report still has its fields although the status is 1. The one
  // below gives no echo, and the message alone can say what happened.
  EXPECT_EQ(Run({"--json", "status"}), 1);
  EXPECT_TRUE(Has(out.str(), "\"ready\":false")) << out.str();
  EXPECT_TRUE(Has(err.str(), "the controller is not ready")) << err.str();
  Restart({"no-answer"});
  EXPECT_EQ(Run({"status"}), 1);
  EXPECT_EQ(
      err.str(),
      "qtctl: asking the controller for its state: no answer: the controller did not echo its address\n");
}

TEST_P(ControlCommands, MoveGoesToTheTargetInEachDirectionAndReportsWhereItStands) {
  // The loop variable is a std::string made from each literal, as the + below needs one.
  for (const std::string direction : {"direct", "left", "right"}) {
    ASSERT_EQ(Run({"move", "7", "--direction=" + direction}), 0) << direction << err.str();
    EXPECT_EQ(out.str(), "move 7: in position at 7\n");
    // Going back to 2 gives the next direction a real way to travel; a second move to 7 would
    // start at its target.
    ASSERT_EQ(Run({"--json", "move", "2", "--direction=" + direction}), 0) << direction << err.str();
    EXPECT_TRUE(Has(out.str(), "\"target\":2,\"direction\":\"" + direction + "\"")) << out.str();
    EXPECT_TRUE(Has(out.str(), "\"in_position\":true,\"position\":2}")) << out.str();
  }
  // Asks the controller itself, so the place does not rest on the move's own report.
  ASSERT_EQ(Run({"status"}), 0);
  EXPECT_TRUE(Has(out.str(), "actual position  2\n")) << out.str();
}

TEST_P(ControlCommands, AControllerThatStartsByCommandIsGivenTheStart) {
  ASSERT_EQ(Run({"receive", File("START.TBM")}), 0) << err.str();
  controller::FileBlock table;
  table.kind = protocol::BlockKind::Table;
  // The result is true when there is a complaint about the file, so false means that it was read
  // and that table now holds its contents.
  ASSERT_FALSE(controller::CheckParameterFile(protocol::BlockKind::Table, Read("START.TBM"),
                                              controller::FileLength::MustBeWhole, table));
  // Taking the controller's own table and changing one field keeps the rest valid for the send.
  // Status shows this mode as start_by_command.
  table.table.block.start_mode = 1;
  Write("START.TBM", controller::EncodeFileBlock(table));
  ASSERT_EQ(Run({"send", File("START.TBM")}), 0) << err.str();
  ASSERT_EQ(Run({"--json", "status"}), 0);
  EXPECT_TRUE(Has(out.str(), "\"start_by_command\":true")) << out.str();

  // The byte log goes on growing over the commands. Without this mark the search below could find
  // the value of the start command in the table sent before.
  const std::size_t before = port.written().size();
  ASSERT_EQ(Run({"move", "8"}), 0) << err.str();
  EXPECT_EQ(out.str(), "move 8: in position at 8\n");
  const std::vector<std::uint8_t> sent(port.written().begin() + static_cast<std::ptrdiff_t>(before),
                                       port.written().end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), protocol::CMD_START), sent.end()) << "the start went out";
}

TEST_P(ControlCommands, AMoveThatStopsWithTheAlarmIsAPositioningError) {
  Restart({"alarm:50"});
  EXPECT_EQ(Run({"--json", "move", "6"}), 1);
  // A failed move still reports the lamps, so a script can see the alarm and not just the status.
  EXPECT_TRUE(Has(out.str(), "\"lamps\":{\"ready\"")) << out.str();
  EXPECT_TRUE(Has(out.str(), "\"alarm\":true")) << out.str();
  EXPECT_TRUE(
      Has(out.str(), "\"message\":\"move 6: positioning error (the controller's alarm lamp is on)\""));
  // The reset clears it, and the axis moves again.
  EXPECT_EQ(Run({"reset"}), 0) << err.str();
  EXPECT_EQ(Run({"move", "6"}), 0) << err.str();
}

TEST_P(ControlCommands, AMoveThatTakesLongerThanTheTimeOutEndsWithStatus1) {
  const std::uint64_t before = clock.MonotonicUs();
  EXPECT_EQ(Run({"move", "6", "--timeout=0.05"}), 1);
  EXPECT_EQ(err.str(), "qtctl: move 6: not in position after 0.05 s (--timeout)\n");
  // The time-out is 50,000 microseconds and the default wait a minute. The bound of 3 seconds
  // leaves room for the exchanges around the wait, yet a run that ignored the option and waited
  // the default would go past it.
  EXPECT_LT(clock.MonotonicUs() - before, 3'000'000u) << "it gives up once its time is out";
}

TEST_P(ControlCommands, ATimeOutLongerThanTheClockCountsWaitsForTheMove) {
  // 1e20 seconds are 1e26 microseconds, far above the 1.8e19 or so that 64 bits can count, and
  // infinity has no integer value at all. Converting either directly would be undefined, so these
  // values have to end up as a very long wait, not as one already over.
  for (const char* timeout : {"--timeout=1e20", "--timeout=inf"}) {
    EXPECT_EQ(Run({"move", "6", timeout}), 0) << timeout << ": " << err.str();
    EXPECT_EQ(Run({"move", "2", timeout}), 0) << timeout << ": " << err.str();
  }
}

TEST_P(ControlCommands, JogReleaseAndResetAreAcknowledged) {
  ASSERT_EQ(Run({"jog", "right"}), 0) << err.str();
  // A jog ends by waiting for the axis too, so its line says where it came to rest.
  EXPECT_TRUE(Has(out.str(), "jog right: in position")) << out.str();
  ASSERT_EQ(Run({"--json", "jog", "left"}), 0) << err.str();
  EXPECT_TRUE(Has(out.str(), "\"direction\":\"left\"")) << out.str();
  ASSERT_EQ(Run({"release"}), 0) << err.str();
  EXPECT_EQ(out.str(), "release: done (lamps: ready in_position)\n");
  ASSERT_EQ(Run({"--json", "reset"}), 0) << err.str();
  EXPECT_TRUE(Has(out.str(), "\"ok\":true")) << out.str();
  Restart({"not-ready"});
  EXPECT_EQ(Run({"release"}), 1);
  EXPECT_TRUE(Has(err.str(), "the controller is not ready (lamps: ")) << err.str();
}

TEST_P(ControlCommands, ZeroTakesTheShaftAsZeroOnlyWithYes) {
  EXPECT_EQ(Run({"zero"}), 2);
  // Holds because no other command has run in this test yet; the refusal has to come before the
  // first byte.
  EXPECT_TRUE(port.written().empty());
  // Moves away from position 1 first: there a zero that did nothing would give the same status as
  // one that worked.
  ASSERT_EQ(Run({"move", "4"}), 0);
  ASSERT_EQ(Run({"--json", "zero", "--yes"}), 0) << err.str();
  EXPECT_EQ(out.str(), "{\"command\":\"zero\",\"args\":[\"--yes\"],\"ok\":true,\"status\":0}\n");
  ASSERT_EQ(Run({"status"}), 0);
  EXPECT_TRUE(Has(out.str(), "actual position  1\n")) << "position 4 is the new zero: " << out.str();
  Restart({"wrong-echo:1"});
  EXPECT_EQ(Run({"zero", "--yes"}), 1);
  EXPECT_EQ(err.str(), "qtctl: zero point: no valid echo\n");
}

// --- fetch --------------------------------------------------------------------------------------

TEST_P(ControlCommands, FetchKeepsTheLastMoveAsTheRecordingFolderDoesWithItsFigures) {
  // A fetch reads the curve of the last move, so there has to be one.
  ASSERT_EQ(Run({"move", "5"}), 0);
  const fs::path dir = path() / "curves";
  ASSERT_EQ(Run({"--json", "fetch", dir.string()}), 0) << err.str();
  for (const char* extension : {".frame", ".json", ".csv", ".png"}) {
    const std::string file = (dir / (std::string("K1-20261231-121500") + extension)).string();
    EXPECT_TRUE(fs::is_regular_file(file)) << extension;
    EXPECT_TRUE(Has(out.str(), "\"" + file + "\"")) << "the JSON names " << file << ": " << out.str();
  }
  EXPECT_TRUE(Has(out.str(), "\"sample_count\":")) << out.str();
  // The field alone would also be there for an empty curve, so a count of 0 is ruled out
  // separately.
  EXPECT_FALSE(Has(out.str(), "\"sample_count\":0,")) << out.str();
  // The figures have spaces after their colons, unlike the rest of the line, and a change of that
  // spacing would break this check. The window of 1 is the default, as none was given.
  EXPECT_TRUE(Has(out.str(), "\"figures\":{\"window\": 1, \"settled\": true, \"command_ms\": ")) << out.str();

  ASSERT_EQ(Run({"fetch", dir.string(), "--window=2"}), 0) << err.str();
  // The rig's time stands still, so the second fetch meets the first one's names and its files
  // take the ending -2 together. In text mode each path stands on a line of its own.
  EXPECT_TRUE(Has(out.str(), (dir / "K1-20261231-121500-2.frame").string() + "\n")) << out.str();
  EXPECT_TRUE(Has(out.str(), (dir / "K1-20261231-121500-2.png").string() + "\n")) << out.str();
  EXPECT_TRUE(Has(out.str(), "samples ")) << out.str();
  EXPECT_TRUE(Has(out.str(), "settle_ms")) << out.str();
}

// The picture is the one the model's recorder exports for the same frame, pixel for pixel; an
// overshooting move makes sure the curves reach into every plot.
TEST_P(ControlCommands, FetchDrawsThePictureTheRecorderExportsForTheSameFrame) {
  Restart({"overshoot:40"});
  ASSERT_EQ(Run({"move", "7"}), 0) << err.str();
  const fs::path dir = path() / "curves";
  ASSERT_EQ(Run({"fetch", dir.string()}), 0) << err.str();
  const auto fetched = testing_support::ReadIndexedPng(dir / "K1-20261231-121500.png");
  ASSERT_TRUE(fetched) << fetched.error();
  // The export starts from the frame file that this fetch has just kept, so a difference can come
  // from the drawing alone and not from the data.
  const auto exported =
      testing::RecorderPicture(*GetParam().recorder, dir / "K1-20261231-121500.frame", path() / "export");
  ASSERT_TRUE(exported) << exported.error();
  EXPECT_EQ(fetched->width, exported->width);
  EXPECT_EQ(fetched->height, exported->height);
  for (std::size_t i = 0; i < fetched->palette.size(); ++i) {
    // The pixels are palette indices, so equal pixels mean equal pictures only when the colours
    // behind the indices agree as well.
    const platform::Rgb mine = fetched->palette[i], theirs = exported->palette[i];
    EXPECT_TRUE(mine.r == theirs.r && mine.g == theirs.g && mine.b == theirs.b) << "palette entry " << i;
  }
  // Compared inside an EXPECT_TRUE so that a failure prints the message and not two whole pictures
  // of numbers.
  EXPECT_TRUE(fetched->pixels == exported->pixels) << "qtctl's picture differs from the recorder's export";
}

// Fonts that cannot be had.
class NoFonts final : public platform::FontSource {
 public:
  // Fails for whatever name is asked and repeats it, so the test can see which font the drawing
  // wanted.
  base::Result<std::vector<std::uint8_t>> Read(std::string_view name) override {
    return base::Failure{"no font " + std::string(name) + " in /nowhere"};
  }
};

// When the picture cannot be drawn or written the data stay, named, and the command fails with
// the reason, in the JSON's message too; a file already there under the picture's name is kept.
TEST_P(ControlCommands, FetchKeepsTheDataWhenThePictureCannotBeDrawnOrWritten) {
  ASSERT_EQ(Run({"move", "5"}), 0);
  // The rig keeps just a pointer to this, so it has to live through the run below; the rig's own
  // fonts are put back before the second part.
  NoFonts no_fonts;
  fonts = &no_fonts;
  const fs::path dir = path() / "curves";
  EXPECT_EQ(Run({"--json", "fetch", dir.string()}), 1);
  EXPECT_EQ(err.str(), "qtctl: cannot draw " + (dir / "K1-20261231-121500.png").string() +
                           ": no font VGAFIX.FON in /nowhere\n");
  EXPECT_TRUE(Has(out.str(), "\"ok\":false")) << out.str();
  EXPECT_TRUE(Has(out.str(), "no font VGAFIX.FON in /nowhere")) << "the JSON's message: " << out.str();
  EXPECT_TRUE(Has(out.str(), "K1-20261231-121500.csv\"")) << out.str();
  // The data files are named in the report although the command failed, and the picture must be
  // missing from that list.
  EXPECT_FALSE(Has(out.str(), ".png\"")) << "no picture named that is not there: " << out.str();
  for (const char* extension : {".frame", ".json", ".csv"})
    EXPECT_TRUE(fs::is_regular_file(dir / (std::string("K1-20261231-121500") + extension))) << extension;
  EXPECT_FALSE(fs::exists(dir / "K1-20261231-121500.png"));

  fonts = &console_fonts;
  const std::string mine = "a picture of mine";
  // The first fetch has used the plain name, so the next takes -2. The data files still go under
  // -2 although this picture is already there: the clash stops the picture alone, and its bytes
  // have to be the same afterwards.
  Write("curves/K1-20261231-121500-2.png", std::vector<std::uint8_t>(mine.begin(), mine.end()));
  EXPECT_EQ(Run({"fetch", dir.string()}), 1);
  EXPECT_EQ(err.str(), "qtctl: cannot write " + (dir / "K1-20261231-121500-2.png").string() +
                           ": a file of that name is already there\n");
  EXPECT_TRUE(Has(out.str(), (dir / "K1-20261231-121500-2.csv").string() + "\n")) << out.str();
  EXPECT_TRUE(fs::is_regular_file(dir / "K1-20261231-121500-2.frame"));
  EXPECT_EQ(Read("curves/K1-20261231-121500-2.png"), std::vector<std::uint8_t>(mine.begin(), mine.end()));
}

TEST_P(ControlCommands, FetchAgainstLimitsEndsWithStatus3WhenTheMoveBreaksOne) {
  Write("limits.txt", std::vector<std::uint8_t>{});
  {
    // One comment line and two limits, which is why the message below counts two. The second limit
    // is set so high that overshoot alone decides the result.
    const std::string text = "# the line's limits\novershoot <= 3\nsettle_ms <= 100000\n";
    Write("limits.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  ASSERT_EQ(Run({"move", "3"}), 0);
  // The same limits on a move without the fault end with 0, so the 3 below comes from the
  // overshoot and not from the file.
  EXPECT_EQ(Run({"fetch", (path() / "ok").string(), "--limits=" + File("limits.txt")}), 0) << err.str();

  Restart({"overshoot:40"});
  ASSERT_EQ(Run({"move", "5"}), 0) << err.str();
  // Status 3 keeps a broken limit apart from a failed fetch, 1, and a refused command, 2.
  EXPECT_EQ(Run({"--json", "fetch", (path() / "over").string(), "--limits=" + File("limits.txt")}), 3);
  EXPECT_TRUE(
      Has(out.str(), "\"broken_limits\":[{\"limit\":\"overshoot <= 3\",\"figure\":\"overshoot\",\"value\":"))
      << out.str();
  EXPECT_TRUE(Has(out.str(), "\"ok\":false")) << out.str();
  EXPECT_TRUE(Has(err.str(), "1 of 2 limits broken (first: overshoot <= 3)")) << err.str();
}

TEST_P(ControlCommands, FetchRefusesABadLimitsFileBeforeItAsksAndLeavesNothingOnAFailure) {
  const std::string text = "overshoot <= 3\nsettle soon\n";
  Write("limits.txt", std::vector<std::uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(Run({"fetch", (path() / "curves").string(), "--limits=" + File("limits.txt")}), 2);
  EXPECT_TRUE(Has(err.str(), File("limits.txt") + ": line 2")) << err.str();
  // The limits file is read before the controller is asked, so a mistake in it costs no transfer.
  EXPECT_TRUE(port.written().empty());

  Restart({"cut-curve:40"});
  EXPECT_EQ(Run({"fetch", (path() / "curves").string()}), 1);
  EXPECT_TRUE(Has(err.str(), "curve request: time-out")) << err.str();
  // fs::is_empty throws for a missing path, so this also says that the folder itself was made and
  // stays, without a part of the cut curve in it.
  EXPECT_TRUE(fs::is_empty(path() / "curves"));
  Restart({"no-answer"});
  EXPECT_EQ(Run({"fetch", (path() / "curves").string()}), 1);
  // Without an answer the fetch fails one step earlier, while starting the link, and the message
  // has to name that step instead of the curve request.
  EXPECT_TRUE(Has(err.str(), "link start: time-out")) << err.str();
}

// Name, address and recorder profile belong together: the picture test compares with the export of
// the profile given here, so a mixed-up row would compare two different models.
INSTANTIATE_TEST_SUITE_P(BothModels, ControlCommands,
                         ::testing::Values(Model{"qtam", 'c', &recorder::kQtamRecorder},
                                           Model{"qtem", 'd', &recorder::kQtemRecorder}),
                         [](const ::testing::TestParamInfo<Model>& info) { return info.param.name; });

}  // namespace
}  // namespace qtctl
