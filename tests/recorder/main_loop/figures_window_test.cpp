// F9 on the main screen: the figures window over it, with one curve and with two, in both
// languages and looks; Esc closes it and the screen is as it was. The numbers it shows are those
// of the kept curve's JSON file and of the move's row in the automatic run's log.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "controller/curve_recording.h"
#include "controller/move_figures.h"
#include "graphics/image.h"
#include "graphics/primitives.h"
#include "recorder/acquisition/move_log.h"
#include "recorder/display/widgets.h"
#include "tests/recorder/display/display_fixture.h"
#include "tests/recorder/display/golden.h"
#include "tests/recorder/main_loop/loop_rig.h"
#include "tests/scratch_folder.h"

namespace recorder {
namespace {

using namespace platform::keys;
using testing::LoopRig;
using testing::Picture;

const std::vector<sim::Fault> kOvershooting{{sim::FaultKind::Overshoot, 20, true}};

struct WindowCase {
  const char* name;  // of the golden
  platform::ModeSize mode;
  char language;
  bool black_and_white;
  bool two_curves;  // K2 too: the jog the overshooting axis makes after K1's quarter turn
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class FiguresWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(FiguresWindowTest, F9ShowsTheFiguresOfTheCurvesPresentAndEscPutsTheScreenBack) {
  const WindowCase& c = GetParam();
  LoopRig rig(kQtamRecorder, c.mode, c.language, c.black_and_white, {}, kOvershooting);
  rig.Type({'1'});
  if (c.two_curves) {
    rig.Type({'L'});
    rig.At([&] { rig.clock.AdvanceMs(10'000); });  // the jog and its ringing are over
    rig.Type({'2'});
  }
  Picture before, after;
  rig.Snapshot(before);
  rig.Type({KEY_F9});
  rig.At([&] { testing::ExpectMatchesGolden(c.name); });
  rig.Type({KEY_ESC});
  rig.Snapshot(after);
  rig.End();
  EXPECT_EQ(rig.Run(), 1);
  EXPECT_EQ(after.pixels, before.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, FiguresWindowTest,
    ::testing::Values(WindowCase{"figures_window_qtam_vga", testing::kVga, 'd', false, true},
                      WindowCase{"figures_window_qtam_ega_bw_english", testing::kEga, 'e', true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FiguresWindowKeyTest, F9BeforeAnyCurveDoesNothing) {
  LoopRig rig(kQtamRecorder, testing::kEga);
  Picture before, after;
  rig.Snapshot(before);
  rig.Type({KEY_F9, 'x'});
  rig.Snapshot(after);
  rig.End();
  EXPECT_EQ(rig.Run(), 1);
  EXPECT_EQ(after.pixels, before.pixels);
}

// Runs `then` at the first poll at which `ready` holds.
void When(LoopRig& rig, std::function<bool()> ready, std::function<void()> then) {
  rig.input.PushAction([&rig, ready, then] {
    if (ready()) return then();
    rig.input.PushQuietPoll();
    When(rig, ready, then);
  });
}

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.emplace_back();
  return fields;
}

std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The figure's number in the JSON text: what follows its name up to the comma or brace.
std::string JsonFigure(const std::string& json, std::string_view name) {
  const std::string key = "\"" + std::string(name) + "\": ";
  const auto at = json.find(key, json.find("\"figures\""));
  if (at == std::string::npos) return "(missing)";
  const auto from = at + key.size();
  const std::string value = json.substr(from, json.find_first_of(",}", from) - from);
  return value == "null" ? "" : value;
}

// The window's K1 column on the EGA screen: figure i's number right-aligned at x 356, row 88 + 14 i.
bool CellShows(std::size_t i, const std::string& text) {
  const int y = 88 + 14 * static_cast<int>(i);
  const graphics::Rect cell{356 - 12 * plotkit::kCharWidth, y, 355, y + plotkit::kLineHeight - 1};
  const graphics::Image shown = graphics::GetImage(plotkit::Screen(), cell);
  graphics::FillRect(plotkit::Screen(), cell, plotkit::kBlue);
  plotkit::GText(false, plotkit::kWhite, 356 - static_cast<int>(text.size()) * plotkit::kCharWidth, y, text);
  const graphics::Image drawn = graphics::GetImage(plotkit::Screen(), cell);
  graphics::PutImage(plotkit::Screen(), cell.x0, cell.y0, shown, graphics::PutMode::kCopy);
  return shown.pixels == drawn.pixels;
}

TEST(FiguresWindowNumbersTest, TheWindowTheKeptJsonAndTheLogRowOfAMoveShowTheSameNumbers) {
  testing_support::ScratchFolder folder;
  const controller::CurveRecordDir kept(folder.path());
  acquisition::MoveLog log(folder.path());
  LoopRig rig(kQtamRecorder, testing::kEga, 'd', false, {}, kOvershooting);
  const auto idle = [] {
    return plotkit::Screen().GetPixel(439, 327) == plotkit::kWhite;
  };  // the automatic key is up
  int cells_checked = 0;
  rig.Type({'A'});
  When(
      rig, [] { return plotkit::Screen().GetPixel(275, 238) == plotkit::kLightGrey; },
      [&] {  // the pause dialog
        rig.input.PushKey(KEY_ENTER);
        When(
            rig, [&] { return FileText(log.file()).find('\n') != FileText(log.file()).rfind('\n'); },
            [&] {
              rig.input.PushKey(KEY_ESC);  // in the pause after the first move
              When(rig, idle, [&] {
                rig.Type({KEY_F9});
                rig.At([&] {
                  std::istringstream in(FileText(log.file()));
                  std::string line;
                  std::getline(in, line);
                  std::getline(in, line);
                  const std::vector<std::string> fields = Split(line);
                  ASSERT_EQ(fields.size(), 18u) << line;
                  const std::string json = FileText(folder.path() / (fields[4] + ".json"));
                  for (std::size_t i = 0; i < controller::MOVE_FIGURES; ++i) {
                    const std::string& logged = fields[6 + i];
                    SCOPED_TRACE(controller::kFigureInfo[i].name);
                    EXPECT_EQ(JsonFigure(json, controller::kFigureInfo[i].name), logged);
                    EXPECT_TRUE(CellShows(i, logged.empty() ? "--" : logged)) << logged;
                    ++cells_checked;
                  }
                });
                rig.Type({KEY_ESC});
                rig.End();
              });
            });
      });
  EXPECT_EQ(rig.Run([&](MainLoopSetup& setup) {
    setup.record_dir = &kept;
    setup.move_log = &log;
  }),
            1);
  EXPECT_EQ(cells_checked, static_cast<int>(controller::MOVE_FIGURES));
}

}  // namespace
}  // namespace recorder
