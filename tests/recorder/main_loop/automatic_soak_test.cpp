// The recorder's automatic run from its soft key for hours of simulated time against the
// simulator's engine, with a fault every few minutes in turn: a lost acknowledgement, an alarm in
// the move and a curve cut short. Every fault is shown in its own box, the next run started from
// the key goes on to receive curves again, nothing gets stuck, and the heap in use at the last box
// of each kind is as it was at the first one after warm-up. Every move whose curve came in has its
// row in the log of moves of the recording folder. The test suite runs 24 simulated minutes (two
// rounds of faults); SOAK_MINUTES sets the length (make soak: 8 hours).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <utility>

#include "controller/curve_recording.h"
#include "plotkit/graphics_layer.h"
#include "protocol/control.h"
#include "recorder/acquisition/move_log.h"
#include "sim/engine.h"
#include "tests/recorder/display/display_fixture.h"
#include "tests/recorder/main_loop/loop_rig.h"
#include "tests/scratch_folder.h"
#include "tests/soak_support.h"

namespace recorder {
namespace {

using namespace platform::keys;
using testing_support::HeapInUse;
using testing_support::kMinuteMs;

constexpr std::uint64_t kFaultEvery = 3 * kMinuteMs;
constexpr std::uint64_t kSilence = 500;  // the acknowledgement is lost, what comes later is not

enum Fault : int { kLostAck, kAlarm, kCutCurve, kFaultKinds };

// The engine behind a line that every few minutes spoils the next cycle: it swallows the answers
// to the move command after the target's digits, or has the engine stop the next move with an
// alarm or cut its next curve short.
// Curve requests (the address and 'k') are counted.
class FaultyLine final : public platform::SerialPeer {
 public:
  FaultyLine(sim::Engine& engine, std::uint64_t faults_until)
      : engine_(engine), faults_until_(faults_until) {}

  void Receive(std::uint8_t byte, std::uint64_t now_ms) override {
    if (now_ms >= next_fault_ && now_ms < faults_until_) Schedule(now_ms);
    if (lose_ack_ && byte == protocol::CMD_MOVE_DIRECT && protocol::IsTargetDigit(previous_)) {
      lose_ack_ = false;
      silent_until_ = now_ms + kSilence;
    }
    if (previous_ == static_cast<std::uint8_t>(kQtamRecorder.address_char) && byte == 'k') ++curve_requests;
    previous_ = byte;
    engine_.Receive(byte, now_ms);
  }
  std::size_t Transmit(std::span<std::uint8_t> into, std::uint64_t now_ms) override {
    const std::size_t n = engine_.Transmit(into, now_ms);
    return now_ms < silent_until_ ? 0 : n;
  }

  int faults = 0, curve_requests = 0;
  Fault last = kLostAck;

 private:
  void Schedule(std::uint64_t now_ms) {
    last = static_cast<Fault>(faults++ % kFaultKinds);
    next_fault_ = now_ms + kFaultEvery;
    if (last == kLostAck) lose_ack_ = true;
    if (last == kAlarm) engine_.Inject({sim::FaultKind::Alarm, 30});
    if (last == kCutCurve) engine_.Inject({sim::FaultKind::CutCurve, 40});
  }

  sim::Engine& engine_;
  std::uint64_t faults_until_;
  std::uint64_t next_fault_ = kFaultEvery;
  std::uint64_t silent_until_ = 0;
  bool lose_ack_ = false;
  std::uint8_t previous_ = 0;
};

// What the screen shows, by pixels of the EGA screen: the automatic key raised while the main loop
// waits, the pause dialog's value field, the red failure box with its white frame and black shadow.
bool Idle() { return plotkit::Screen().GetPixel(439, 327) == plotkit::kWhite; }
bool PauseDialogOpen() { return plotkit::Screen().GetPixel(275, 238) == plotkit::kLightGrey; }
bool FailureBoxOpen() {
  const auto at = [](int x, int y) { return plotkit::Screen().GetPixel(x, y); };
  return at(250, 150) == plotkit::kWhite && at(251, 151) == plotkit::kRed &&
         at(250, 210) == plotkit::kWhite && at(485, 200) == plotkit::kBlack;
}

// A digest (FNV-1a) of the box's face where its lines are written: the same for every box of one
// fault. A digest, not a copy, so that the test's own books stay small.
std::uint64_t BoxFace() {
  std::uint64_t digest = 14695981039346656037u;
  for (int y = 150; y < 210; ++y)
    for (int x = 250; x < 480; ++x) digest = (digest ^ plotkit::Screen().GetPixel(x, y)) * 1099511628211u;
  return digest;
}

// What the test notes of one kind of fault, in a fixed size whatever the length of the run.
struct KindNotes {
  int boxes = 0;
  std::optional<std::uint64_t> face;
  bool same_face = true;
  std::size_t heap_first = 0, heap_last = 0;  // in use while the box is open, after warm-up
  int heap_readings = 0;
};

class AutomaticSoakTest : public ::testing::Test {
 protected:
  // Watches every poll for as long as the soak lasts: starts a run by its key whenever the main
  // loop waits, confirms the pause dialog (5 s) and each failure box; at the end stops the run with
  // Esc and ends the program. After the positioning error the user releases the controller's
  // status by its key before the next run. One watch that puts itself back, so the script never grows.
  void Watch() {
    if (clock().MonotonicMs() >= end_ && !stopping_) {
      stopping_ = true;
      if (!Idle()) rig.input.PushKey(KEY_ESC);
    }
    if (stopping_ && Idle()) return rig.End();
    const bool box = FailureBoxOpen();
    if (box && !box_open_) NoteBox();
    box_open_ = box;
    if (box) {
      rig.input.PushKey(KEY_ENTER);
    } else if (PauseDialogOpen()) {
      rig.input.PushKey(KEY_ENTER);
    } else if (Idle()) {
      rig.input.PushKey(std::exchange(reset_due_, false) ? 'S' : 'A');
    }
    rig.input.PushQuietPoll();
    rig.input.PushAction([this] { Watch(); });
  }
  // The kept curves go, so that hours of them do not fill the disk; the log stays.
  void RemoveKeptCurves() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      if (entry.path().filename() != acquisition::MOVE_LOG_FILE) std::filesystem::remove(entry.path());
  }
  int LogRows() const {
    std::ifstream in(log.file());
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines - 1;  // the column names
  }
  void NoteBox() {
    RemoveKeptCurves();
    if (++boxes > 1)
      fewest_curves_between = std::min(fewest_curves_between, line.curve_requests - requests_at_box_);
    requests_at_box_ = line.curve_requests;
    KindNotes& notes = kinds[line.last];
    ++notes.boxes;
    const std::uint64_t face = BoxFace();
    notes.same_face = notes.same_face && notes.face.value_or(face) == face;
    notes.face = face;
    reset_due_ = line.last == kAlarm;  // the controller keeps its alarm until the status is released
    // The first round of faults opens each kind of box once and brings the buffers to their sizes.
    if (boxes <= kFaultKinds) return;
    notes.heap_last = HeapInUse();
    if (notes.heap_readings++ == 0) notes.heap_first = notes.heap_last;
  }
  platform::FakeClock& clock() { return rig.clock; }

  testing::LoopRig rig{kQtamRecorder, testing::kEga};
  testing_support::ScratchFolder folder;
  const controller::CurveRecordDir kept{folder.path()};
  acquisition::MoveLog log{folder.path()};
  sim::Engine engine{testing::ControllerFor(kQtamRecorder, {}, {})};
  const std::uint64_t end_ = testing_support::SoakMs(24);
  FaultyLine line{engine, end_ - 2 * kMinuteMs};
  bool stopping_ = false;
  bool box_open_ = false;
  bool reset_due_ = false;
  int requests_at_box_ = 0;
  int boxes = 0;
  int fewest_curves_between = 1'000'000;  // curve requests between two boxes (the first one's among them)
  std::array<KindNotes, kFaultKinds> kinds;
};

TEST_F(AutomaticSoakTest, FaultsEveryFewMinutesAreShownInTheirBoxesAndRecoveredWithTheHeapFlat) {
  rig.Reroute(line);
  rig.input.set_keep_tones(false);
  clock().set_wait_budget_ms(end_ + 10 * kMinuteMs);  // a run that gets stuck fails the test
  rig.At([this] { Watch(); });
  EXPECT_EQ(rig.Run([this](MainLoopSetup& setup) {
    setup.record_dir = &kept;
    setup.move_log = &log;
  }),
            1);

  const int faults = line.faults;
  EXPECT_GE(faults, static_cast<int>((end_ - 2 * kMinuteMs) / kFaultEvery) - 2);
  ASSERT_EQ(boxes, faults) << "every fault is shown";
  for (const KindNotes& notes : kinds) {
    EXPECT_GE(notes.boxes, 1);
    EXPECT_TRUE(notes.same_face) << "the same box for every fault of a kind";
  }
  EXPECT_NE(kinds[kLostAck].face, kinds[kAlarm].face);
  EXPECT_NE(kinds[kAlarm].face, kinds[kCutCurve].face);
  fewest_curves_between = std::min(fewest_curves_between, line.curve_requests - requests_at_box_);
  EXPECT_GE(fewest_curves_between, 2) << "curves received again after every fault";
  EXPECT_GT(line.curve_requests, static_cast<int>(end_ / 20'000)) << "cycles of several seconds each";
  // Each cycle that received its curve wrote its row; a cut curve's cycle receives none.
  EXPECT_EQ(LogRows(), line.curve_requests - kinds[kCutCurve].boxes);
  // Each kind of box, open, against its first opening after the first round: what still differs is
  // the curve of the last move, in the simulated controller and in K1, sized by that move. Over 8
  // hours (51 to 52 boxes of each kind) the heap in use stayed at 602,812 bytes at every alarm box,
  // within 604,492..605,962 at the lost acknowledgements and 618,763..621,637 at the cut curves,
  // without a trend. The limit is about three times the widest spread (2.9 KB); a curve or a
  // copy of the line's bytes kept per cycle passes it within the hour (the test port's copy of
  // every byte grew 67 KB over the tool's soak).
  int kinds_checked = 0;
  for (const KindNotes& notes : kinds) {
    if (notes.heap_readings < 2) continue;
    ++kinds_checked;
    EXPECT_LT(notes.heap_last, notes.heap_first + 8 * 1024) << "heap in use grew over the run";
  }
  EXPECT_GE(kinds_checked, 1);
}

}  // namespace
}  // namespace recorder
