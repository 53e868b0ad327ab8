// The recorder's automatic run from its soft key for hours of simulated time against the
// simulator's engine, with a fault every few minutes in turn: a lost acknowledgement, an alarm in
// the move and a curve cut short. Every fault is shown in its own box, the next run started from
// the key goes on to receive curves again, nothing gets stuck, and the heap in use at the last box
// of each kind is as it was at the first one after warm-up. The test suite runs 24 simulated
// minutes (two rounds of faults); SOAK_MINUTES sets the length (make soak: 8 hours).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "protocol/control.h"
#include "recorder/display/graphics_layer.h"
#include "sim/engine.h"
#include "tests/recorder/display/display_fixture.h"
#include "tests/recorder/main_loop/loop_rig.h"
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
bool Idle() { return Screen().GetPixel(439, 327) == kWhite; }
bool PauseDialogOpen() { return Screen().GetPixel(275, 238) == kLightGrey; }
bool FailureBoxOpen() {
  const auto at = [](int x, int y) { return Screen().GetPixel(x, y); };
  return at(250, 150) == kWhite && at(251, 151) == kRed && at(250, 210) == kWhite && at(485, 200) == kBlack;
}

// The box's face where its first line is written: the same for every box of one fault.
std::vector<std::uint8_t> BoxFace() {
  std::vector<std::uint8_t> face;
  for (int y = 150; y < 210; ++y)
    for (int x = 250; x < 480; ++x) face.push_back(Screen().GetPixel(x, y));
  return face;
}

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
  void NoteBox() {
    requests_at_box.push_back(line.curve_requests);
    faces[line.last].insert(BoxFace());
    reset_due_ = line.last == kAlarm;  // the controller keeps its alarm until the status is released
    // The first round of faults opens each kind of box once and brings the buffers to their sizes.
    if (requests_at_box.size() > kFaultKinds) heap_at_box[line.last].push_back(HeapInUse());
  }
  platform::FakeClock& clock() { return rig.clock; }

  testing::LoopRig rig{kQtamRecorder, testing::kEga};
  sim::Engine engine{testing::ControllerFor(kQtamRecorder, {}, {})};
  const std::uint64_t end_ = testing_support::SoakMs(24);
  FaultyLine line{engine, end_ - 2 * kMinuteMs};
  bool stopping_ = false;
  bool box_open_ = false;
  bool reset_due_ = false;
  std::vector<int> requests_at_box;
  std::array<std::set<std::vector<std::uint8_t>>, kFaultKinds> faces;
  std::array<std::vector<std::size_t>, kFaultKinds> heap_at_box;  // in use while each box is open
};

TEST_F(AutomaticSoakTest, FaultsEveryFewMinutesAreShownInTheirBoxesAndRecoveredWithTheHeapFlat) {
  rig.Reroute(line);
  rig.input.set_keep_tones(false);
  clock().set_wait_budget_ms(end_ + 10 * kMinuteMs);  // a run that gets stuck fails the test
  rig.At([this] { Watch(); });
  EXPECT_EQ(rig.Run(), 1);

  const int faults = line.faults;
  EXPECT_GE(faults, static_cast<int>((end_ - 2 * kMinuteMs) / kFaultEvery) - 2);
  ASSERT_EQ(static_cast<int>(requests_at_box.size()), faults) << "every fault is shown";
  for (std::size_t i = 0; i < faces.size(); ++i)
    EXPECT_EQ(faces[i].size(), 1u) << "the same box for fault " << i;
  EXPECT_NE(*faces[kLostAck].begin(), *faces[kAlarm].begin());
  EXPECT_NE(*faces[kAlarm].begin(), *faces[kCutCurve].begin());
  requests_at_box.push_back(line.curve_requests);
  for (std::size_t i = 1; i < requests_at_box.size(); ++i)
    EXPECT_GE(requests_at_box[i] - requests_at_box[i - 1], 2) << "curves received again after fault " << i;
  EXPECT_GT(line.curve_requests, static_cast<int>(end_ / 20'000)) << "cycles of several seconds each";
  // Each kind of box, open, against its first opening after the first round: what still differs is
  // the curve of the last move, in the simulated controller and in K1, sized by that move. Over 8
  // hours (160 boxes) the heap at the boxes of one kind stayed within a spread of 3.4 KB (cut
  // curve: 668,595..671,981 bytes) without a trend; the limit is about twice that, and below what a
  // few bytes kept per cycle add over the long run.
  int kinds_checked = 0;
  for (const std::vector<std::size_t>& heap : heap_at_box) {
    if (heap.size() < 2) continue;
    ++kinds_checked;
    EXPECT_LT(heap.back(), heap.front() + 8 * 1024) << "heap in use grew over the run";
  }
  EXPECT_GE(kinds_checked, 1);
}

}  // namespace
}  // namespace recorder
