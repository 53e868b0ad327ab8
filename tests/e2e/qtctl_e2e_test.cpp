// qtctl as a script runs it: a separate qtsim of each model on its link, every command in text and
// as JSON, the stored block that only the read-back sees, and a production cell of four stations
// sending at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/background_program.h"
#include "tests/e2e/separate_simulator.h"
#include "tests/png_read.h"
#include "tests/scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using e2e::Background;
using e2e::FileText;
using e2e::SeparateSimulator;
using testing_support::ScratchFolder;

// What one finished run left behind. The status is the exit status, or -1 when a signal ended the
// program.
struct Outcome {
  int status;
  std::string out, err;
};

// Being a scratch folder itself, a script keeps the output of its runs beside the files the
// commands read and write, all under path().
class QtctlScript : public ScratchFolder {
 public:
  // qtctl with these words, to its end.
  Outcome Qtctl(std::vector<std::string> words) {
    // The program's path has to be the first word, as Background hands that word to execv as the
    // file to run.
    words.insert(words.begin(), QTCTL_PATH);
    return Program(std::move(words));
  }

  // The program with these words, to its end.
  Outcome Program(std::vector<std::string> words) {
    // Both names take the same number, and the counter rises with the second: the first run writes
    // out0 and err0, the next out1 and err1, so no run overwrites the output of an earlier one.
    const fs::path out = path() / ("out" + std::to_string(runs_));
    const fs::path err = path() / ("err" + std::to_string(runs_++));
    Background program(words, out, err);
    // The files are read after the program has ended, when its output is complete.
    const int status = program.Wait();
    return {status, FileText(out), FileText(err)};
  }

 private:
  int runs_ = 0;
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One JSON object of the command on one line, with its outcome.
void ExpectJsonReport(const Outcome& outcome, const std::string& command, bool ok) {
  const std::string& out = outcome.out;
  // One line break in all, together with the ending checked below, puts that break at the very
  // end: nothing is printed before or after the object.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_TRUE(out.starts_with("{\"command\":\"" + command + "\",\"args\":[")) << out;
  // A plain text search, not a parse: it finds the flag at any depth of the object.
  EXPECT_TRUE(Has(out, ok ? "\"ok\":true" : "\"ok\":false")) << out;
  EXPECT_TRUE(out.ends_with("}\n")) << out;
}

// QtctlScript is a base and the simulator a member, so the folder exists before the simulator
// makes its link in it, and the simulator is destroyed before the folder.
class QtctlAgainstQtsim : public QtctlScript, public testing::TestWithParam<std::string> {
 protected:
  QtctlAgainstQtsim() : simulator_(link(), {"--model=" + GetParam()}) {}

  fs::path link() const { return path() / "ttySIM"; }

  // On the simulator's line, for the model.
  Outcome Run(std::vector<std::string> words) {
    // The options go in front of the command. With Json, {"status"} becomes --model=qtam
    // --device=... --json status.
    words.insert(words.begin(), {"--model=" + GetParam(), "--device=" + link().string()});
    return Qtctl(std::move(words));
  }
  Outcome Json(std::vector<std::string> words) {
    words.insert(words.begin(), "--json");
    return Run(std::move(words));
  }

  std::string File(const std::string& name) const { return (path() / name).string(); }

 private:
  SeparateSimulator simulator_;
};

// The steps build on each other: the files received first are the ones shown, compared and sent
// back later, so the order matters.
TEST_P(QtctlAgainstQtsim, TheBlockCommandsInTextAndJson) {
  const bool qtam = GetParam() == "qtam";
  std::vector<std::string> files{File("SET1.SPM"), File("SET1.TBM")};
  // The ramp block belongs to the QTAM model alone; the end of the test checks that QTEM refuses
  // it.
  if (qtam) files.push_back(File("SET1.RPM"));
  std::vector<std::string> receive{"receive"};
  receive.insert(receive.end(), files.begin(), files.end());
  Outcome outcome = Run(receive);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(Has(outcome.out, File("SET1.TBM") + ": received table block")) << outcome.out;
  EXPECT_EQ(outcome.err, "");
  // The same table under a second name, which also gives the diff below its other side.
  outcome = Json({"receive", File("SET2.TBM")});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  ExpectJsonReport(outcome, "receive", true);
  EXPECT_TRUE(Has(outcome.out, "\"version\":\"SIM4.0\"")) << outcome.out;

  outcome = Run({"show", File("SET1.TBM")});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(Has(outcome.out, "  turn_count               1\n")) << outcome.out;
  ExpectJsonReport(Json({"show", File("SET1.SPM")}), "show", true);

  outcome = Run({"diff", File("SET1.TBM"), File("SET2.TBM")});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "same\n");
  outcome = Json({"diff", File("SET1.TBM")});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  ExpectJsonReport(outcome, "diff", true);

  std::vector<std::string> send{"send"};
  send.insert(send.end(), files.begin(), files.end());
  outcome = Run(send);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(Has(outcome.out, File("SET1.SPM") + ": sent and verified\n")) << outcome.out;
  // The vector is used again with --json in front of the command, as Json would place it.
  send.insert(send.begin(), "--json");
  outcome = Run(send);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  ExpectJsonReport(outcome, "send", true);
  // Looks for a failed verification anywhere in the report, so one bad block among the files is
  // enough to fail.
  EXPECT_FALSE(Has(outcome.out, "\"verified\":false")) << outcome.out;

  fs::create_directory(path() / "backups");
  outcome = Run({"backup", (path() / "backups").string()});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  // backup is given a folder and no file names, so SET1 is the name read from the controller,
  // which holds the blocks just sent.
  EXPECT_TRUE(Has(outcome.out, "SET1.TBM\n")) << "the controller's name for the block: " << outcome.out;
  // Goes into the folder that already holds the first backup, and has to succeed there too.
  outcome = Json({"backup", (path() / "backups").string()});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  ExpectJsonReport(outcome, "backup", true);
  EXPECT_EQ(Has(outcome.out, "SET1.RPM"), qtam) << outcome.out;

  if (!qtam) {
    // For this model SET1.RPM was not received and does not exist, so the refusal has to come from
    // the model and not from a missing file.
    outcome = Run({"send", File("SET1.RPM")});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_TRUE(Has(outcome.err, "QTEM controllers have no ramp parameters")) << outcome.err;
  }
}

TEST_P(QtctlAgainstQtsim, TheControlCommandsAndTheFetchInTextAndJson) {
  Outcome outcome = Run({"status"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(Has(outcome.out, "ready            yes\n")) << outcome.out;
  ExpectJsonReport(Json({"status"}), "status", true);

  outcome = Run({"move", "4"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "move 4: in position at 4\n");
  outcome = Json({"move", "9", "--direction=left"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  ExpectJsonReport(outcome, "move", true);
  EXPECT_TRUE(Has(outcome.out, "\"position\":9")) << outcome.out;
  outcome = Json({"move", "11"});
  // A refused target gives status 2, as a usage error does, and the JSON report is still printed,
  // with ok false.
  EXPECT_EQ(outcome.status, 2);
  ExpectJsonReport(outcome, "move", false);

  // The first element spells out its type so that the bare lists after it are taken as the same
  // type; a loop over nothing but nested braces would not compile.
  for (const std::vector<std::string>& command : {std::vector<std::string>{"jog", "left"},
                                                  {"jog", "right"},
                                                  {"reset"},
                                                  {"release"},
                                                  {"zero", "--yes"}}) {
    outcome = Run(command);
    EXPECT_EQ(outcome.status, 0) << command[0] << ": " << outcome.err;
    EXPECT_FALSE(outcome.out.empty()) << command[0];
    outcome = Json(command);
    EXPECT_EQ(outcome.status, 0) << command[0] << ": " << outcome.err;
    ExpectJsonReport(outcome, command[0], true);
  }

  ASSERT_EQ(Run({"move", "6"}).status, 0);
  outcome = Run({"fetch", (path() / "curves").string()});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(Has(outcome.out, "settle_ms")) << outcome.out;
  // Kept because outcome is overwritten by the second fetch, while the picture check below needs
  // the reports of both.
  const std::string first_out = outcome.out;
  outcome = Json({"fetch", (path() / "curves").string(), "--window=2"});
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  ExpectJsonReport(outcome, "fetch", true);
  EXPECT_TRUE(Has(outcome.out, "\"figures\":{\"window\": 2,")) << outcome.out;
  // Each fetch leaves four files, and the second must not replace those of the first: 2 * 4 = 8.
  EXPECT_EQ(std::distance(fs::directory_iterator(path() / "curves"), fs::directory_iterator()), 8)
      << "two curves of four files";

  // Each picture is what the model's recorder exports for the kept frame, pixel for pixel.
  const std::string recorder = GetParam() == "qtam" ? CRVQTAM2_PATH : CRVQTEM2_PATH;
  for (const auto& entry : fs::directory_iterator(path() / "curves")) {
    if (entry.path().extension() != ".frame") continue;
    fs::path picture = entry.path();
    picture.replace_extension(".png");
    // A folder listing does not tell which fetch wrote a file, so either report may name it: in
    // quotes in the JSON, or at the end of a line in the text.
    EXPECT_TRUE(Has(outcome.out, "\"" + picture.string() + "\"") || Has(first_out, picture.string() + "\n"))
        << picture << " is named";
    const Outcome exported = Program(
        {recorder, "e", "--open=" + entry.path().string(), "--export=" + (path() / "export").string()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const auto fetched = testing_support::ReadIndexedPng(picture);
    ASSERT_TRUE(fetched) << fetched.error();
    const auto expected = testing_support::ReadIndexedPng(path() / "export" / picture.filename());
    ASSERT_TRUE(expected) << expected.error();
    EXPECT_EQ(fetched->width, expected->width);
    EXPECT_EQ(fetched->height, expected->height);
    // Compared inside EXPECT_TRUE so that a failure names the picture instead of printing pixel
    // values.
    EXPECT_TRUE(fetched->pixels == expected->pixels) << picture << " differs from the recorder's export";
  }
}

INSTANTIATE_TEST_SUITE_P(BothModels, QtctlAgainstQtsim, testing::Values("qtam", "qtem"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// The receive supplies a valid file to send. The send then stores a changed name, LINE1 as MINE1,
// and the difference is reported on standard output while the verdict goes to standard error.
TEST(QtctlVerifiedSend, SeesTheBlockStoredWronglyThatTheEchoCannotShow) {
  QtctlScript script;
  const fs::path link = script.path() / "ttySIM";
  const std::string file = (script.path() / "LINE1.SPM").string();
  SeparateSimulator controller(link, {"--fault=corrupt-store"});
  ASSERT_EQ(script.Qtctl({"--device=" + link.string(), "receive", file}).status, 0);
  Outcome outcome = script.Qtctl({"--device=" + link.string(), "send", file});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, file + ": name sent LINE1, read back MINE1\n");
  EXPECT_TRUE(Has(outcome.err, "the controller holds another block than the one sent")) << outcome.err;
}

TEST(QtctlTransferFaults, EndWithStatus1AndAMessageAndLeaveNoFileBehind) {
  QtctlScript script;
  const fs::path backups = script.path() / "backups";
  fs::create_directory(backups);
  for (const std::string fault : {"wrong-bcc", "early-end:12", "block-invalid"}) {
    const fs::path link = script.path() / "ttySIM";
    SeparateSimulator controller(link, {"--fault=" + fault});
    const std::string file = (script.path() / "GONE.TBM").string();
    Outcome outcome = script.Qtctl({"--device=" + link.string(), "receive", file});
    EXPECT_EQ(outcome.status, 1) << fault;
    EXPECT_TRUE(Has(outcome.err, "qtctl: receiving the table block: ")) << fault << ": " << outcome.err;
    EXPECT_FALSE(fs::exists(file)) << fault;
    // The first simulator lives until the end of the pass, so the backup gets a second one on
    // another link, with the fault set afresh.
    SeparateSimulator again(script.path() / "ttySIM2", {"--fault=" + fault});
    outcome = script.Qtctl(
        {"--device=" + (script.path() / "ttySIM2").string(), "--json", "backup", backups.string()});
    EXPECT_EQ(outcome.status, 1) << fault;
    ExpectJsonReport(outcome, "backup", false);
    // The folder is shared by all three faults, so a file left by any pass would show here.
    EXPECT_TRUE(fs::is_empty(backups)) << fault;
  }
}

// A production cell: four stations, each with its controller, programmed at the same time.
TEST(QtctlProductionCell, FourParallelSendsGiveFourCorrectReports) {
  QtctlScript script;
  constexpr int kStations = 4;
  std::vector<std::unique_ptr<SeparateSimulator>> controllers;
  for (int i = 0; i < kStations; ++i) {
    const fs::path link = script.path() / ("ttySTATION" + std::to_string(i));
    controllers.push_back(std::make_unique<SeparateSimulator>(link, std::vector<std::string>{}));
    // These receives run one after another and give each station the file it sends later.
    ASSERT_EQ(script
                  .Qtctl({"--device=" + link.string(), "receive",
                          (script.path() / ("ST" + std::to_string(i) + ".TBM")).string()})
                  .status,
              0);
  }
  // Starting a Background does not wait for its end, so the four sends overlap; Qtctl would run
  // them in turn. The pointers are needed because a Background can be neither copied nor moved.
  std::vector<std::unique_ptr<Background>> sends;
  for (int i = 0; i < kStations; ++i) {
    const std::string station = std::to_string(i);
    sends.push_back(std::make_unique<Background>(
        std::vector<std::string>{QTCTL_PATH, "--json",
                                 "--device=" + (script.path() / ("ttySTATION" + station)).string(), "send",
                                 (script.path() / ("ST" + station + ".TBM")).string()},
        script.path() / ("send" + station + ".out"), script.path() / ("send" + station + ".err")));
  }
  for (int i = 0; i < kStations; ++i) {
    const std::string station = std::to_string(i);
    EXPECT_EQ(sends[static_cast<std::size_t>(i)]->Wait(), 0)
        << FileText(script.path() / ("send" + station + ".err"));
    const std::string report = FileText(script.path() / ("send" + station + ".out"));
    ExpectJsonReport({0, report, ""}, "send", true);
    // The station's own number in the file name shows that no report was mixed up with a
    // neighbour's.
    EXPECT_TRUE(Has(report, "ST" + station + ".TBM\",\"kind\":\"table\",\"sent\":true,\"verified\":true"))
        << report;
  }
}

TEST(QtctlCommandLine, UsageErrorsEndWithTheUsageAndStatus2AndHelpExplainsEachCommand) {
  QtctlScript script;
  Outcome outcome = script.Qtctl({});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_TRUE(Has(outcome.err, "qtctl: no command given\nusage: qtctl [--model=qtam|qtem]")) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  outcome = script.Qtctl({"--help"});
  EXPECT_EQ(outcome.status, 0);
  // The line break and two spaces before the name make it match at the start of a help line, not
  // inside some description.
  for (const char* command : {"show", "diff", "send", "receive", "backup", "status", "move", "jog", "reset",
                              "release", "zero", "fetch", "help"})
    EXPECT_TRUE(Has(outcome.out, std::string("\n  ") + command)) << command;
  outcome = script.Qtctl({"help", "move"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(outcome.out.starts_with(
      "usage: qtctl [OPTIONS] move N [--direction=left|right|direct] [--timeout=S]\n"))
      << outcome.out;
  // Asking for help wins over the missing file names, which would otherwise be a usage error.
  EXPECT_EQ(script.Qtctl({"send", "--help"}).status, 0);
  EXPECT_EQ(script.Qtctl({"--version"}).out, "qtctl 1.0\n");
}

// No simulator is started by the test and no device is named: with --sim, qtctl provides the
// controller itself.
TEST(QtctlSim, StartsTheSimulatedControllerOfTheModel) {
  QtctlScript script;
  for (const std::string model : {"qtam", "qtem"}) {
    const Outcome outcome = script.Qtctl({"--model=" + model, "--sim", "--json", "status"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    ExpectJsonReport(outcome, "status", true);
  }
}

}  // namespace
