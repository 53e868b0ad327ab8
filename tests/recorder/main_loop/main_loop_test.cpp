#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "controller/curve_record.h"
#include "graphics/image.h"
#include "protocol/curve_frame.h"
#include "recorder/main_loop_screen.h"
#include "tests/recorder/display/curve_samples.h"
#include "tests/recorder/display/display_fixture.h"
#include "tests/recorder/display/golden.h"
#include "tests/recorder/main_loop/loop_rig.h"

namespace recorder {
namespace {

using namespace platform::keys;
using testing::kCga;
using testing::kEga;
using testing::kVga;
using testing::LoopRig;
using testing::AfterRampRead;
using testing::Picture;

std::vector<std::uint8_t> MoveFrame(int samples, std::int32_t target = 60000) {
  return protocol::EncodeCurveFrame(testing::MoveHeader(target, 3820),
                                    testing::MovePositions(samples + 1, target));
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The bytes of one receive: the address, "k", "K" and the echo of the 30 header bytes.
std::vector<std::uint8_t> ReceiveBytes(char address, const std::vector<std::uint8_t>& frame) {
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(address), 'k', 'K'};
  bytes.insert(bytes.end(), frame.begin(), frame.begin() + protocol::CURVE_HEADER_SIZE);
  return bytes;
}

std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The golden comparison works on the screen of the graphics layer; a picture is put there first.
void ExpectPictureMatchesGolden(const Picture& picture, const std::string& name) {
  ASSERT_FALSE(picture.pixels.empty()) << name;
  platform::HeadlessGraphicsDisplay display({{picture.width, picture.height}});
  platform::ConsoleFonts fonts;
  plotkit::GraphicsSession session(display, fonts, [](std::string_view) {});
  ASSERT_NE(plotkit::GraphicsInit(), plotkit::kClassNone);
  graphics::PutImage(plotkit::Screen(), 0, 0, graphics::Image{picture.width, picture.height, picture.pixels});
  testing::ExpectMatchesGolden(name);
}

// --- the start screen and the screens of the keys, as golden images -----------------------------

struct ScreenCase {
  const char* name;
  const RecorderProfile* profile;
  platform::ModeSize mode;
  char language;
  bool black_and_white;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class MainScreenTest : public ::testing::TestWithParam<ScreenCase> {};

// The start screen, then K1 and K2 received (K2 shown, both parameter columns), then K1 shown.
TEST_P(MainScreenTest, StartAndReceivedCurvesAsTheGoldenImagesShowThem) {
  const ScreenCase& c = GetParam();
  LoopRig rig(*c.profile, c.mode, c.language, c.black_and_white, MoveFrame(2000));
  Picture start, received, shown_k1;
  rig.Snapshot(start);
  rig.Type({'1', '2'});
  rig.Snapshot(received);
  rig.Type({KEY_F3});
  rig.Snapshot(shown_k1);
  rig.End();
  EXPECT_EQ(rig.Run(), 1);
  ExpectPictureMatchesGolden(start, std::string("main_start_") + c.name);
  ExpectPictureMatchesGolden(received, std::string("main_received_") + c.name);
  ExpectPictureMatchesGolden(shown_k1, std::string("main_k1_") + c.name);
}

INSTANTIATE_TEST_SUITE_P(Builds, MainScreenTest,
                         ::testing::Values(ScreenCase{"qtam_vga", &kQtamRecorder, kVga, 'd', false},
                                           ScreenCase{"qtam_vga_bw", &kQtamRecorder, kVga, 'd', true},
                                           ScreenCase{"qtem_ega_english", &kQtemRecorder, kEga, 'e', false},
                                           ScreenCase{"qtem_cga", &kQtemRecorder, kCga, 'd', false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the line ---------------------------------------------------------------------------------------

TEST(MainLoopLine, LinkStartAfterTheStartScreenReceivesAndLinkEndAfterTheConfirmation) {
  for (const RecorderProfile* profile : {&kQtamRecorder, &kQtemRecorder}) {
    const std::vector<std::uint8_t> frame = MoveFrame(300);
    LoopRig rig(*profile, kEga, 'd', false, frame);
    rig.Type({KEY_F1, '2'});
    rig.End();
    EXPECT_EQ(rig.Run(), 1);
    const char a = profile->address_char;
    const std::vector<std::uint8_t> sent = profile->has_ramp_keys ? AfterRampRead(rig.controller.sent) : rig.controller.sent;
    EXPECT_EQ(sent, Concat({Bytes(std::string{a, 'K'}), ReceiveBytes(a, frame),
                                           ReceiveBytes(a, frame), Bytes(std::string{a, 'L'})}))
        << profile->program_name;
    EXPECT_FALSE(rig.display.in_graphics_mode()) << "the text mode is back";
    EXPECT_TRUE(rig.input.ScriptDone());
  }
}

TEST(MainLoopLine, NoInTheConfirmationGoesOnAndEnterChoosesNo) {
  LoopRig rig(kQtamRecorder, kEga);
  bool still_running = false;
  rig.Type({KEY_ESC, 'n', KEY_ESC, KEY_ENTER});
  rig.At([&] { still_running = true; });
  rig.End();
  EXPECT_EQ(rig.Run(), 1);
  EXPECT_TRUE(still_running);
  EXPECT_EQ(AfterRampRead(rig.controller.sent), Bytes("cKcL")) << "one link end, after the last confirmation";
}

// --- the dispatch rules ------------------------------------------------------------------------

// Keys that must do nothing leave the screen as it was and send nothing.
// The screen before and after the keys.
void AroundKeys(LoopRig& rig, std::initializer_list<platform::KeyCode> keys, std::vector<Picture>& pictures) {
  pictures.emplace_back();
  rig.Snapshot(pictures.back());
  rig.Type(keys);
  pictures.emplace_back();
  rig.Snapshot(pictures.back());
}

TEST(MainLoopDispatch, ShowOnlyAReceivedCurveAndCompareOnlyWithBoth) {
  LoopRig rig(kQtamRecorder, kEga, 'd', false, MoveFrame(500));
  std::vector<Picture> pictures;
  pictures.reserve(8);  // the snapshots keep pointers to them
  // Before any receive: show K1, show K2, compare, zoom and a click on a plot panel.
  AroundKeys(rig, {KEY_F3, '3', KEY_F4, '4', KEY_F5, '5', KEY_F6, '7'}, pictures);
  rig.Click(200, 70);
  pictures.emplace_back();
  rig.Snapshot(pictures.back());
  // K1 received: showing K2 and comparing still do nothing.
  rig.Type({'1'});
  AroundKeys(rig, {KEY_F4, '4', KEY_F5, '5'}, pictures);
  // Both: F3 and F4 switch the panels; F5 compares and Esc comes back to the same screen.
  rig.Type({'2', KEY_F3});
  Picture k1_after_both, compare, back;
  rig.Snapshot(k1_after_both);
  rig.Type({KEY_F5});
  rig.Snapshot(compare);
  rig.Type({KEY_ESC});
  rig.Snapshot(back);
  Picture compare_again;  // the bar kept the first time is put back
  rig.Type({KEY_F5});
  rig.Snapshot(compare_again);
  rig.Type({'z'});  // the return key's hot key
  rig.End();
  EXPECT_EQ(rig.Run(), 1);

  EXPECT_EQ(pictures[0].pixels, pictures[1].pixels) << "before a receive";
  EXPECT_EQ(pictures[1].pixels, pictures[2].pixels) << "a click on an empty plot";
  EXPECT_EQ(pictures[3].pixels, pictures[4].pixels) << "with K1 only";
  EXPECT_NE(pictures[2].pixels, pictures[3].pixels) << "the receive drew K1";
  EXPECT_NE(compare.pixels, k1_after_both.pixels);
  EXPECT_EQ(back.pixels, k1_after_both.pixels) << "the comparison puts the main screen back as it was";
  EXPECT_EQ(compare_again.pixels, compare.pixels);
  const std::vector<std::uint8_t>& sent = rig.controller.sent;
  EXPECT_EQ(std::count(sent.begin(), sent.end(), 'k'), 2) << "only the two receives went on the line";
}

TEST(MainLoopDispatch, TheMarkersShowWhichCurveThePanelsHold) {
  LoopRig rig(kQtamRecorder, kEga, 'd', false, MoveFrame(100));
  std::vector<std::pair<std::uint8_t, std::uint8_t>> markers;
  const auto note = [&] {
    markers.emplace_back(plotkit::Screen().GetPixel(455, 117), plotkit::Screen().GetPixel(605, 117));
  };
  rig.At(note);
  rig.Type({'1'});
  rig.At(note);
  rig.Type({'2'});
  rig.At(note);
  rig.Type({'3'});
  rig.At(note);
  rig.End();
  EXPECT_EQ(rig.Run(), 1);
  using M = std::pair<std::uint8_t, std::uint8_t>;
  EXPECT_EQ(markers, (std::vector<M>{{plotkit::kDarkGrey, plotkit::kDarkGrey},
                                     {12, plotkit::kDarkGrey},
                                     {plotkit::kDarkGrey, 9},
                                     {12, plotkit::kDarkGrey}}));
}

TEST(MainLoopDispatch, AFailedReceiveLeavesMarkersAndPanelsAsTheyWere) {
  const std::vector<std::uint8_t> frame = MoveFrame(100);
  // The first frame breaks off after its header: the receive runs into its time-out.
  LoopRig rig(kQtamRecorder, kEga, 'd', false, frame, {sim::Fault{sim::FaultKind::CutCurve, 40}});
  Picture before, after_failure, after_receive;
  rig.Snapshot(before);
  rig.Type({'1', KEY_ENTER});  // the "TIMEOUT" box, taken away
  rig.Snapshot(after_failure);
  rig.Type({'1'});
  rig.Snapshot(after_receive);
  rig.End();
  EXPECT_EQ(rig.Run(), 1);
  EXPECT_EQ(after_failure.pixels, before.pixels);
  EXPECT_EQ(after_receive.pixels[117 * 640 + 455], 12) << "K1 is shown after the second receive";
}

// A frame without samples is received as an empty curve: shown, with empty panels; a click on
// one of them does nothing.
TEST(MainLoopDispatch, AnEmptyFrameIsShownAsAnEmptyCurve) {
  LoopRig rig(kQtamRecorder, kEga, 'd', false, protocol::EncodeCurveFrame(protocol::CurveHeader{}, {}));
  Picture before, received, clicked;
  rig.Snapshot(before);
  rig.Type({'1'});
  rig.Snapshot(received);
  rig.Click(200, 170);
  rig.Snapshot(clicked);
  rig.End();
  EXPECT_EQ(rig.Run(), 1);
  EXPECT_EQ(before.pixels[117 * 640 + 455], plotkit::kDarkGrey);
  EXPECT_EQ(received.pixels[117 * 640 + 455], 12);
  EXPECT_EQ(clicked.pixels, received.pixels);
}

TEST(MainLoopDispatch, TheQtemBuildIgnoresTheRampAndResetLetters) {
  LoopRig rig(kQtemRecorder, kEga);
  Picture before, after;
  rig.Snapshot(before);
  rig.Type({'P', 'p', 'S', 's'});
  rig.Snapshot(after);
  rig.End();
  EXPECT_EQ(rig.Run(), 1);
  EXPECT_EQ(before.pixels, after.pixels);
}

// A key whose work comes later is shown pressed while it runs, and up again afterwards.
// The ramp dialog and the pause dialog cancelled, reset, jog left and right: each key does its
// command and the screen is as it was afterwards.
TEST(MainLoopDispatch, TheDeviceCommandKeysDoTheirCommandsAndLeaveTheScreen) {
  LoopRig rig(kQtamRecorder, kEga);
  Picture before, after;
  rig.Snapshot(before);
  rig.Type({'P', KEY_ESC, 'S', 'L', 'R', 'A', KEY_ESC});
  rig.Snapshot(after);
  rig.End();
  EXPECT_EQ(rig.Run(), 1);
  EXPECT_EQ(before.pixels, after.pixels);
  const std::vector<std::uint8_t> sent = AfterRampRead(rig.controller.sent);
  const auto count = [&](std::uint8_t byte) { return std::count(sent.begin(), sent.end(), byte); };
  EXPECT_EQ(count('r'), 1) << "the ramp read of the key";
  EXPECT_EQ(count('*'), 0) << "no ramp write after ESC";
  EXPECT_EQ(count(0x09), 1) << "reset";
  EXPECT_EQ(count(0x05), 1) << "jog left";
  EXPECT_EQ(count(0x06), 1) << "jog right";
  EXPECT_EQ(std::vector<std::uint8_t>(sent.end() - 2, sent.end()), Bytes("cL")) << "nothing of the cancelled automatic run";
}

// --- memory ----------------------------------------------------------------------------------

TEST(MainLoopMemory, WithoutRoomForASecondCurveTheKeysOfK2DoNothing) {
  LoopRig rig(kQtamRecorder, kEga, 'd', false, MoveFrame(100));
  std::string box;
  rig.At([&] { box = std::to_string(plotkit::Screen().GetPixel(300, 140)); });  // the box is open
  rig.Type({KEY_ENTER});                                               // "PECH"
  Picture before, after;
  rig.Snapshot(before);
  rig.Type({'2', KEY_F2, '4', KEY_F4, '5', KEY_F5});
  rig.Snapshot(after);
  rig.Type({'1'});
  rig.End();
  EXPECT_EQ(rig.Run([](MainLoopSetup& setup) {
    setup.memory_available = [](std::size_t bytes) { return bytes != 30000; };
  }),
            1);
  EXPECT_EQ(box, std::to_string(plotkit::kRed));
  EXPECT_EQ(before.pixels, after.pixels);
  const std::vector<std::uint8_t>& sent = rig.controller.sent;
  EXPECT_EQ(std::count(sent.begin(), sent.end(), 'k'), 1) << "K1 can still be received";
}

TEST(MainLoopMemory, WithoutMemoryForTheCurvesOrTheScreenCopiesTheMessageFollowsTheGraphics) {
  for (const bool curves : {true, false}) {
    LoopRig rig(kQtamRecorder, kEga, 'e');
    const auto refuse = [curves](std::size_t bytes) {
      const bool curve = bytes == sizeof(controller::CurveRecord) || bytes == 30000;
      return curves ? !curve : curve;
    };
    EXPECT_EQ(rig.Run([&](MainLoopSetup& setup) {
      setup.memory_available = [&](std::size_t b) { return !refuse(b); };
    }),
              1);
    EXPECT_EQ(rig.out, "!!!!!! NOT ENOUGH MEMORY !!!!!!!\n") << curves;
    EXPECT_FALSE(rig.display.in_graphics_mode()) << curves;
    EXPECT_TRUE(rig.controller.sent.empty()) << curves;
  }
}

// --- the legend -----------------------------------------------------------------------------------

TEST(ParameterColumn, LagDistancesAreWrittenInQuartersWithOneSign) {
  const std::pair<float, const char*> cases[] = {{0, "0,0"},    {1, "0,25"},    {2, "0,50"},   {3, "0,75"},
                                                 {100, "25,0"}, {103, "25,75"}, {-3, "-0,75"}, {-5, "-1,25"},
                                                 {-8, "-2,0"},  {-1, "-0,25"}};
  for (const auto& [lag, text] : cases) EXPECT_EQ(LagDistanceText(lag), text) << lag;
}

// The header fields at the ends of their digits stay in their columns: outside K1's and K2's
// columns the legend looks as it does with a controller's usual values.
TEST(ParameterColumn, NoValueOfTheLineRunsOutOfItsColumn) {
  const auto legend_with = [](std::int16_t speed, float lag, float kv) {
    auto k1 = testing::MoveRecord(300, 0), k2 = testing::MoveRecord(300, 1);
    for (auto* record : {k1.get(), k2.get()}) {
      record->max_speed = record->target_speed = speed;
      record->lag_distance = lag;
      record->kv_factor = kv;
    }
    LoopRig rig(kQtamRecorder, kEga);
    Picture start;
    rig.Snapshot(start);
    rig.End();
    EXPECT_EQ(rig.Run([&](MainLoopSetup& setup) { setup.opened = {k1.get(), k2.get()}; }), 1);
    return start;
  };
  const Picture usual = legend_with(500, 103, 4);
  for (const auto& [speed, lag, kv] :
       {std::tuple{std::int16_t{-32768}, 32767.0F, -32768.0F}, {std::int16_t{32767}, -32767.0F, 32767.0F}}) {
    const Picture extreme = legend_with(speed, lag, kv);
    int changed = 0;
    for (int y = 203; y <= 308; ++y)
      for (int x = 438; x <= 627; ++x) {
        const bool in_a_column = (x >= 528 && x <= 575) || (x >= 578 && x <= 625);
        const auto at = static_cast<std::size_t>(y * 640 + x);
        if (!in_a_column && extreme.pixels[at] != usual.pixels[at]) ++changed;
      }
    EXPECT_EQ(changed, 0) << speed << " " << lag << " " << kv;
  }
}

}  // namespace
}  // namespace recorder
