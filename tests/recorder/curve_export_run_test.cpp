// --open and --export as the recorder's command line takes them: the exported picture of the plots
// beside the data, and opened curves on the start screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/curve_frame.h"
#include "recorder/startup.h"
#include "tests/png_read.h"
#include "tests/recorder/display/curve_samples.h"
#include "tests/recorder/display/golden.h"
#include "tests/recorder/export_backends.h"
#include "tests/recorder/main_loop/loop_rig.h"
#include "tests/scratch_folder.h"

namespace recorder {
namespace {

using testing_support::ScratchFolder;

// Writes a made-up move as a curve frame in the binary form that --open reads. The stream is a
// temporary and closes at the end of its statement, so the file is complete when its path is
// returned.
std::filesystem::path WriteFrame(const std::filesystem::path& file, int samples, std::int32_t target) {
  const std::vector<std::uint8_t> frame = protocol::EncodeCurveFrame(
      testing::MoveHeader(target, 3820), testing::MovePositions(samples + 1, target));
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
  return file;
}

using testing::ExportOnlyBackends;

// Runs the recorder's whole command line on a fake clock and returns its exit status. Normal
// output is dropped; error text goes to `err`, and `machine` keeps a note of what was asked for,
// which lets a test prove that no port was wanted.
int RunRecorder(std::vector<std::string> args, ExportOnlyBackends& machine, std::ostringstream& err) {
  platform::FakeClock clock;
  std::ostringstream out;
  RecorderServices services{kQtamRecorder, machine, clock, out, err};
  return RecorderMain(std::move(args), services);
}

TEST(CurveExportRun, WritesThePlotsOfEachCurveAsAPictureBesideItsData) {
  const ScratchFolder scratch;
  const auto k1 = WriteFrame(scratch.path() / "first.frame", 2000, 60000);
  const auto k2 = WriteFrame(scratch.path() / "second.frame", 600, 20000);
  // The test does not create this folder; the export has to. Each file in it takes the name of its
  // frame without the extension, so first.frame becomes first.json, first.csv and first.png.
  const auto out = scratch.path() / "out";
  ExportOnlyBackends machine;
  std::ostringstream err;
  EXPECT_EQ(RunRecorder({"--open=" + k1.string(), "--open=" + k2.string(), "--export=" + out.string()},
                        machine, err),
            0)
      << err.str();
  EXPECT_TRUE(machine.asked.empty()) << "no serial port for an export";
  for (const char* name : {"first", "second"}) {
    for (const char* extension : {".json", ".csv", ".png"})
      EXPECT_TRUE(std::filesystem::exists(out / (std::string(name) + extension))) << name << extension;
    // The picture is the plot region of the main screen; its golden image is kept with the others.
    const std::filesystem::path written = out / (std::string(name) + ".png");
    const std::filesystem::path golden = testing::GoldenPath(std::string("export_") + name);
    // With UPDATE_GOLDEN=1 the new picture replaces the golden image before the comparison, which
    // then compares it with itself. Such a run records the present look and tests nothing about
    // it, so the changed images must be looked at.
    const char* update = std::getenv("UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1")
      std::filesystem::copy_file(written, golden, std::filesystem::copy_options::overwrite_existing);
    const auto picture = testing_support::ReadIndexedPng(written);
    ASSERT_TRUE(picture) << picture.error();
    const auto expected = testing_support::ReadIndexedPng(golden);
    ASSERT_TRUE(expected) << expected.error() << " (UPDATE_GOLDEN=1 writes it)";
    EXPECT_EQ(picture->width, expected->width) << name;
    EXPECT_EQ(picture->height, expected->height) << name;
    // Decoded pixels are compared, not file bytes, so a different compression of the same picture
    // passes.
    EXPECT_TRUE(picture->pixels == expected->pixels) << name << " differs from " << golden.string();
  }
}

TEST(CurveExportRun, AFrameThatCannotBeReadWritesNothingAndEndsWithStatusOne) {
  const ScratchFolder scratch;
  const auto out = scratch.path() / "out";
  ExportOnlyBackends machine;
  std::ostringstream err;
  EXPECT_EQ(RunRecorder({"--open=" + (scratch.path() / "missing.frame").string(), "--export=" + out.string()},
                        machine, err),
            1);
  // The message must name the file, since several --open options may stand on one command line.
  EXPECT_NE(err.str().find("missing.frame"), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(out / "missing.png"));
}

TEST(CurveExportRun, TheExportedFiguresTakeTheWindowOfTheWindowOption) {
  const ScratchFolder scratch;
  const auto k1 = WriteFrame(scratch.path() / "first.frame", 600, 20000);
  const auto out = scratch.path() / "out";
  ExportOnlyBackends machine;
  std::ostringstream err;
  ASSERT_EQ(RunRecorder({"--window=2.5", "--open=" + k1.string(), "--export=" + out.string()}, machine, err),
            0)
      << err.str();
  std::ifstream json(out / "first.json");
  const std::string text{std::istreambuf_iterator<char>(json), {}};
  // Pins the layout of the JSON as well as the value: "figures" on a line of its own, indented by
  // two spaces, with the window first and "settled" after it.
  EXPECT_NE(text.find("\n  \"figures\": {\"window\": 2.5, \"settled\": "), std::string::npos) << text;
}

// What the figures' options refuse at start, before a port is asked for: a window that is no
// number above 0 as an unknown option, a limits file that cannot be read or has a line that is no
// limit with the file's name and the line's number.
TEST(FigureOptionsAtStart, AreRefusedBeforeThePortIsAskedFor) {
  const ScratchFolder scratch;
  const auto limits = scratch.path() / "axis.limits";
  std::ofstream(limits) << "settle_ms <= 800\n# fine so far\novershoot < 3\n";
  struct Case {
    std::vector<std::string> args;
    // A bad option ends with 2, a limits file that cannot be used with 1.
    int status;
    std::string message;
  } cases[] = {
      {{"--window=0"}, 2, "unknown option --window=0"},
      {{"--window=-1"}, 2, "unknown option --window=-1"},
      {{"--window=wide"}, 2, "unknown option --window=wide"},
      {{"--limits=" + limits.string()}, 1, limits.string() + ": line 3: not a limit: 'overshoot < 3'"},
      {{"--limits=" + (scratch.path() / "none").string()},
       1,
       "cannot read " + (scratch.path() / "none").string()},
  };
  for (const Case& c : cases) {
    ExportOnlyBackends machine;
    std::ostringstream err;
    EXPECT_EQ(RunRecorder(c.args, machine, err), c.status) << c.args[0];
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_TRUE(machine.asked.empty()) << c.args[0];
  }
}

// Opened curves are present from the start: K1 shown with its plots, both parameter columns.
TEST(OpenedCurves, ArePresentAndTheFirstIsShownOnTheStartScreen) {
  // The setup is given bare pointers from get(), so both records must stay alive until Run has
  // returned.
  auto k1 = testing::MoveRecord(800, 0);
  auto k2 = testing::MoveRecord(300, 1);
  testing::LoopRig rig(kQtamRecorder, {640, 350});
  testing::Picture start, compare;
  // These calls only queue the script; Run plays it in this order. The first snapshot therefore
  // shows the start screen before any key, the second the comparison that '5' opens.
  rig.Snapshot(start);
  rig.Type({'5'});  // compare: only with both curves present
  rig.Snapshot(compare);
  rig.Type({platform::keys::KEY_ESC});
  rig.End();
  EXPECT_EQ(rig.Run([&](MainLoopSetup& setup) { setup.opened = {k1.get(), k2.get()}; }), 1);
  // Pixels lie row by row on a screen 640 wide, so the index is y * 640 + x: here y = 117 and x =
  // 455, which is 75335.
  EXPECT_EQ(start.pixels[117 * 640 + 455], 12) << "K1 is shown";
  EXPECT_EQ(start.pixels[117 * 640 + 605], plotkit::kDarkGrey);
  EXPECT_EQ(start.pixels[50 * 640 + 616], plotkit::kLightGrey) << "the face of F2";
  // The same pixel as in the line above, taken after '5'. It changes from light grey to black only
  // if the comparison opened, which needs both curves.
  EXPECT_EQ(compare.pixels[50 * 640 + 616], plotkit::kBlack) << "K2's position plot in its place";
  // No 'k' among the bytes sent to the controller shows that the curves came from the setup and
  // not over the line.
  EXPECT_EQ(std::count(rig.controller.sent.begin(), rig.controller.sent.end(), 'k'), 0) << "nothing received";
}

}  // namespace
}  // namespace recorder
