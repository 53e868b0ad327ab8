/*
 * Drives the ramp dialog with scripted input against the simulated controller, and checks both the
 * record on the PC and the one the controller holds afterwards. The fixture joins simulator, tap
 * and rig, so a confirmed dialog runs a real write exchange whose bytes the tap keeps. Input is
 * queued before Run(), which returns 1 after a successful write and 0 after a cancel or a failed
 * one. Further tests cover the pixels, the two-colour look and the calculated values.
 */
#include "recorder/commands/ramp_dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "base/cp437.h"
#include "sim/engine.h"
#include "sim/options.h"
#include "tests/recorder/commands/commands_fixture.h"
#include "tests/recorder/display/golden.h"

namespace recorder::commands::testing {
namespace {

using namespace platform::keys;

constexpr std::array<std::string_view, 5> kTexts{CP437("RAMPENPARAMETER ÄNDERN:"), CP437("Max.-Drehzahl "),
                                                 CP437("Soll-Drehzahl"), CP437("Schleppabstand"),
                                                 CP437("kv-Faktor")};

// Button centres of the dialog, in pixels (multiples of 8 for the test mouse).
constexpr int kMaxUpX = 360, kMaxUpY = 120;
constexpr int kOkX = 320, kEscX = 112, kWideY = 248;

// Serves both as the values a case starts from and as those expected after the write.
struct Written {
  int max, target, lag;
};

// The members are built in the order of their declaration, and each refers to the one before:
// engine, tap, rig. The constructor stores a ramp in the controller at once, because Stored()
// reads through engine.model().ramp() and needs one to be there.
class RampDialogTest : public ::testing::Test {
 protected:
  RampDialogTest() : tap(engine), rig(tap) { engine.model().StoreRamp({"OLD", protocol::RampBlock{}, 20}); }

  int Run() { return RampDialog(ramp, rig.link, kTexts); }
  // What the controller holds now.
  Written Stored() const {
    const protocol::RampBlock& b = engine.model().ramp()->block;
    return {b.max_speed, b.target_speed, b.lag_distance};
  }

  sim::Engine engine{sim::Options{}};
  TappedPeer tap;
  RecorderRig rig;
  RecorderRamp ramp;
};

TEST_F(RampDialogTest, KeysStepTheValuesWithinTheirLimitsAndOkWritesThem) {
  struct Case {
    const char* name;
    Written start;
    std::function<void(platform::MemoryTerminal&)> keys;
    Written written;
  };
  const std::vector<Case> cases{
      {"F2 then Enter, which ends the burst and is not lost",
       {500, 100, 100},
       [](auto& t) {
         t.PushKeys({KEY_F2, KEY_ENTER});
       },
       {501, 100, 100}},
      {"held F2 grows by 1, 2, 3",
       {500, 100, 100},
       [](auto& t) {
         // Presses that follow each other without a pause form one burst: 500 + 1 + 2 + 3 = 506.
         t.PushKeys({KEY_F2, KEY_F2, KEY_F2, 'o'});
       },
       {506, 100, 100}},
      {"a pause starts the step again",
       {500, 100, 100},
       [](auto& t) {
         t.PushKey(KEY_F2);
         t.PushQuietPoll();  // the event reader polls twice
         t.PushQuietPoll();
         // The quiet polls end the burst, so the second F2 adds 1 again: 500 + 1 + 1 = 502, not
         // 503.
         t.PushKeys({KEY_F2, 'O'});
       },
       {502, 100, 100}},
      {"F1 at 1 keeps 1",
       {1, 1, 100},
       [](auto& t) {
         t.PushKeys({KEY_F1, KEY_ENTER});
       },
       {1, 1, 100}},
      {"lowering max pulls target down",
       {100, 100, 100},
       [](auto& t) {
         // The target may not exceed the maximum, so it follows from 100 to 99 without a key of
         // its own.
         t.PushKeys({KEY_F1, KEY_ENTER});
       },
       {99, 99, 100}},
      {"target stops at max",
       {300, 299, 100},
       [](auto& t) {
         // The first F4 gives 300; the second would add 2 and is held at the maximum speed, not at
         // the general limit of 999.
         t.PushKeys({KEY_F4, KEY_F4, KEY_ENTER});
       },
       {300, 300, 100}},
      {"lag stops at 1439",
       {500, 100, 1438},
       [](auto& t) {
         t.PushKeys({KEY_F6, KEY_F6, KEY_ENTER});
       },
       {500, 100, 1439}},
      {"lag down by 1 and 2",
       {500, 100, 100},
       [](auto& t) {
         t.PushKeys({KEY_F5, KEY_F5, KEY_ENTER});
       },
       {500, 100, 97}},
      {"values outside the limits come inside on opening",
       {2000, 3000, 0},
       [](auto& t) { t.PushKey(KEY_ENTER); },
       {999, 999, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one record and one controller, so each sets the three values anew; what the
    // case before wrote does not carry over.
    ramp.block.max_speed = static_cast<std::int16_t>(c.start.max);
    ramp.block.target_speed = static_cast<std::int16_t>(c.start.target);
    ramp.block.lag_distance = static_cast<std::int16_t>(c.start.lag);
    c.keys(rig.input);

    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Stored().max, c.written.max);
    EXPECT_EQ(Stored().target, c.written.target);
    EXPECT_EQ(Stored().lag, c.written.lag);
    EXPECT_EQ(ramp.block.max_speed, c.written.max);
    EXPECT_EQ(ramp.kv_factor, RampKv({c.written.max, c.written.target, c.written.lag}));
    EXPECT_EQ(engine.model().ramp()->kv_factor, ramp.kv_factor);
  }
  EXPECT_TRUE(rig.feedback.calls.empty());
}

// Every pixel of the dialog: as it opens on the default record, and with F2 held (its button down,
// the maximum speed one higher and the kv factor as it follows).
TEST_F(RampDialogTest, OpensAndStepsAsTheGoldenImagesShowIt) {
  rig.input.PushAction([] { recorder::testing::ExpectMatchesGolden("ramp_dialog_ega"); });
  rig.input.PushKey(KEY_F2);
  // Runs right after F2 and before any further input, while the button is still drawn pressed.
  rig.input.PushAction([] { recorder::testing::ExpectMatchesGolden("ramp_dialog_ega_f2_held"); });
  rig.input.PushKey(KEY_ESC);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(rig.input.ScriptDone());
}

TEST_F(RampDialogTest, EscCancelsWithoutSendingAndKeepsTheRecord) {
  rig.input.PushKeys({KEY_F2, KEY_F2, KEY_ESC});
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(tap.sent.empty());
  EXPECT_EQ(ramp.block, protocol::RampBlock{});

  rig.Click(kEscX, kWideY);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(tap.sent.empty());
}

// Black and white has two colours only: the yellow of the texts and of the value fields' frames
// becomes light grey.
TEST_F(RampDialogTest, TheTwoColourLookShowsOnlyBlackAndLightGrey) {
  plotkit::SetBlackAndWhite(true);
  std::set<std::uint8_t> colours;
  rig.input.PushAction([&] { colours = ScreenColours(); });
  rig.input.PushKey(KEY_ESC);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(colours, (std::set<std::uint8_t>{plotkit::kBlack, plotkit::kLightGrey}));
}

TEST_F(RampDialogTest, AFailedWriteClosesAsCancelledWithTheNewValuesKept) {
  SilentPeer silent;
  // Takes the simulator off the line, so the write that Enter starts gets no answer.
  rig.line.Connect(silent);
  rig.input.PushKeys({KEY_F2, KEY_ENTER});

  EXPECT_EQ(Run(), 0);
  // The result is 0 as after Esc, but the record already holds the stepped value: 500 + 1.
  EXPECT_EQ(ramp.block.max_speed, 501);
  EXPECT_EQ(rig.feedback.calls,
            std::vector<std::string>{"box|ÜBERTRAGUNGSFEHLER !|Keine gültige Antwort||OK"});
}

TEST_F(RampDialogTest, AHeldMouseButtonStepsAtOnceThenByLargerStepsOnATimeBase) {
  rig.Press(kMaxUpX, kMaxUpY);
  constexpr int kReads = 40;
  for (int i = 0; i < kReads; ++i) rig.input.PushQuietPoll();
  rig.Release(kMaxUpX, kMaxUpY);
  rig.input.PushQuietPoll();  // the release is read before the next press
  rig.input.PushQuietPoll();
  rig.Click(kOkX, kWideY);

  EXPECT_EQ(Run(), 1);
  const int raised = Stored().max - 500;
  int steps = 0;
  // Counts how many steps of 1, 2, 3 and so on are needed to reach `raised`. A rise of 10 gives 4
  // steps and 4 * 5 / 2 = 10, which fits; a rise of 8 also gives 4 steps, and 10 differs from 8,
  // so the test fails.
  for (int sum = 0; sum < raised; sum += ++steps) {
  }
  EXPECT_EQ(steps * (steps + 1) / 2, raised) << "steps of 1, 2, 3, ...";
  EXPECT_GE(steps, 3);
  EXPECT_LT(steps, kReads / 2) << "not one step per read";
}

TEST(RampValuesTest, KvFactorAndLagText) {
  EXPECT_EQ(RampKv({500, 100, 100}), 4);
  EXPECT_EQ(RampKv({999, 1, 1439}), 1);  // 0 becomes 1
  EXPECT_EQ(RampKv({1, 1, 1}), 2047);
  // The lag counts in quarters: 101 / 4 = 25.25 and 1439 / 4 = 359.75. A whole number shows one
  // decimal, the others two.
  EXPECT_EQ(RampLagText(100), "25.0");
  EXPECT_EQ(RampLagText(101), "25.25");
  EXPECT_EQ(RampLagText(102), "25.50");
  EXPECT_EQ(RampLagText(1439), "359.75");
}

}  // namespace
}  // namespace recorder::commands::testing
