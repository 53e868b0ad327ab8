/*
 * Scripts a memory terminal with keys, shift changes and mouse states, then checks which events
 * the reader makes of them. Each EventRead yields one event, so a script that changes several
 * things needs several reads, and the order of the codes is what most cases pin down. Mouse cases
 * must reset the mouse before the first read. The last tests cover the plain keyboard calls on the
 * same scripted input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "tests/textkit/kit_fixture.h"
#include "textkit/input.h"

namespace textkit {
namespace {

using testing::KitFixture;

class EventTest : public KitFixture {
 protected:
  // The codes of count reads.
  std::vector<std::uint16_t> Codes(int count) {
    // Reads exactly count events, so a test can ask for one more than it expects and see EV_NONE
    // at the end.
    std::vector<std::uint16_t> codes;
    for (int i = 0; i < count; ++i) {
      Event event;
      EventRead(event);
      codes.push_back(event.code);
    }
    return codes;
  }
  using Codes_ = std::vector<std::uint16_t>;
};

class EventWithMouseTest : public EventTest {
 protected:
  // The reader reports mouse events only after this reset, so it runs before the body of each
  // mouse test.
  EventWithMouseTest() { MouseReset(); }
};

TEST_F(EventTest, AKeyComesWithItsCodeShiftStateAndTime) {
  clock.SetTicks(4711);
  terminal.PushShift(SHIFT_LEFT | SHIFT_CTRL);
  terminal.PushKey(KEY_F1);
  Event event;
  // A stale value, to show that the read writes this field and does not leave it as it was.
  event.spare = 99;
  EventRead(event);
  EXPECT_EQ(event.code, EV_KEY);
  EXPECT_EQ(event.key, KEY_F1);
  EXPECT_EQ(event.shift, SHIFT_LEFT | SHIFT_CTRL);
  EXPECT_EQ(event.time, 4711u);
  EXPECT_EQ(event.spare, 0);
  EventRead(event);
  EXPECT_EQ(event.code, EV_NONE);
  EXPECT_EQ(event.key, 0);
}

// EventRead does not write buttons, x and y when there is no driver, so a caller that reuses an
// Event keeps the old values in them.
TEST_F(EventTest, WithoutAMouseDriverTheMouseFieldsAreLeftAlone) {
  terminal.set_mouse_present(false);
  MouseReset();
  terminal.PushMouse(1, 10, 10);
  terminal.PushKey('a');
  Event event;
  event.buttons = 7;
  event.x = 8;
  event.y = 9;
  EventRead(event);
  EXPECT_EQ(event.code, EV_KEY);
  EXPECT_EQ(event.key, 'a');
  EXPECT_EQ((std::vector<int>{event.buttons, event.x, event.y}), (std::vector<int>{7, 8, 9}));
}

TEST_F(EventTest, HoldingAltThenAKeyGivesAltDownThenTheKey) {
  terminal.PushShift(SHIFT_ALT);
  terminal.PushKey('x');
  // The shift change and the key are queued together but take two reads, the shift change first.
  EXPECT_EQ(Codes(2), (Codes_{EV_ALT_DOWN, EV_KEY}));
  terminal.PushShift(0);
  EXPECT_EQ(Codes(2), (Codes_{EV_ALT_UP, EV_NONE}));
}

// The release is consumed by the read that delivers the key, so EV_ALT_UP never follows. Code that
// tracks Alt by its down and up events must allow for a missing up.
TEST_F(EventTest, AltReleasedWithAKeyWaitingGivesTheKeyAndNoAltUp) {
  terminal.PushShift(SHIFT_ALT);
  terminal.PushShift(0);
  terminal.PushKey('x');
  Event event;
  EventRead(event);
  EXPECT_EQ(event.code, EV_ALT_DOWN);
  EventRead(event);
  EXPECT_EQ(event.code, EV_KEY);
  EXPECT_EQ(event.key, 'x');
  EXPECT_EQ(Codes(2), (Codes_{EV_NONE, EV_NONE}));
}

TEST_F(EventWithMouseTest, AMouseEventHidesAKeyOfTheSameRead) {
  terminal.PushMouse(1, 12, 7);
  terminal.PushKey(KEY_ENTER);
  Event event;
  EventRead(event);
  EXPECT_EQ(event.code, EV_LEFT_DOWN);
  EXPECT_EQ((std::vector<int>{event.buttons, event.x, event.y}), (std::vector<int>{1, 12, 7}));
  // The key is held back, not lost: it arrives two reads later, after the move.
  EXPECT_EQ(event.key, 0);
  EventRead(event);
  EXPECT_EQ(event.code, EV_MOVE) << "the press's place is remembered only by a move";
  EventRead(event);
  EXPECT_EQ(event.code, EV_KEY);
  EXPECT_EQ(event.key, KEY_ENTER);
}

// A click that starts and ends between two reads still gives its down and then its up.
TEST_F(EventWithMouseTest, AClickBetweenTwoReadsGivesDownThenUp) {
  terminal.PushMouse(1, 30, 5);
  terminal.PushMouse(0, 30, 5);
  terminal.PushAction([] {});
  Event event;
  terminal.KeyWaiting();  // the driver sees both changes before the program reads
  EventRead(event);
  EXPECT_EQ(event.code, EV_LEFT_DOWN);
  EXPECT_EQ((std::vector<int>{event.x, event.y}), (std::vector<int>{30, 5}));
  EventRead(event);
  EXPECT_EQ(event.code, EV_LEFT_UP);
  EventRead(event);
  EXPECT_EQ(event.code, EV_MOVE);
  EventRead(event);
  EXPECT_EQ(event.code, EV_NONE);
}

// One row of the table: buttons[i] is set just before read i, and codes[i] is the event that read
// must give, so both lists need the same length.
struct ButtonCase {
  const char* name;
  std::vector<int> buttons;  // the mouse's buttons at successive reads, all at one place
  std::vector<std::uint16_t> codes;
};

// GoogleTest finds this by argument lookup and prints the case's name in failures instead of its
// raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class ButtonChanges : public EventWithMouseTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonChanges, GiveTheirEvents) {
  const ButtonCase& c = GetParam();
  std::vector<std::uint16_t> codes;
  for (int buttons : c.buttons) {
    // The place stays at 0, 0 throughout, so no EV_MOVE mixes with the button events.
    terminal.PushMouse(buttons, 0, 0);
    Event event;
    EventRead(event);
    codes.push_back(event.code);
  }
  EXPECT_EQ(codes, c.codes);
}

// In RightAddedToLeft the second read sees a new right press and gives nothing, the third sees
// both held and gives EV_BOTH_DOWN. Dropping to the right button alone then gives EV_BOTH_UP, and
// the last release EV_RIGHT_UP. The names become part of the test names, so they must be unique
// and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ButtonChanges,
    ::testing::Values(ButtonCase{"LeftClick", {1, 0}, {EV_LEFT_DOWN, EV_LEFT_UP}},
                      ButtonCase{"RightClick", {2, 0}, {EV_RIGHT_DOWN, EV_RIGHT_UP}},
                      // The press counters come first: a new press reads as that one button,
                      // and both show only once the status is read with no new press.
                      ButtonCase{"BothAtOnce", {3, 3, 3, 0}, {EV_LEFT_DOWN, EV_NONE, EV_BOTH_DOWN, EV_BOTH_UP}},
                      ButtonCase{"RightAddedToLeft", {1, 3, 3, 2, 0},
                                 {EV_LEFT_DOWN, EV_NONE, EV_BOTH_DOWN, EV_BOTH_UP, EV_RIGHT_UP}},
                      ButtonCase{"LeftToRightGivesNothing", {1, 2, 0}, {EV_LEFT_DOWN, EV_NONE, EV_RIGHT_UP}},
                      ButtonCase{"MiddleButtonGivesNothing", {4, 0}, {EV_NONE, EV_NONE}},
                      ButtonCase{"HeldStill", {1, 1, 1}, {EV_LEFT_DOWN, EV_NONE, EV_NONE}}),
    [](const auto& info) { return std::string(info.param.name); });

// A repeated place gives EV_NONE. The press at column 41 is reported as the press alone, and the
// next change, to 42, 13, is the next move.
TEST_F(EventWithMouseTest, MovesAreReportedWithTheCurrentButtonsAndPlace) {
  terminal.PushMouse(0, 40, 12);
  terminal.PushMouse(0, 40, 12);
  terminal.PushMouse(1, 41, 12);
  terminal.PushMouse(1, 42, 13);
  Event event;
  EventRead(event);
  EXPECT_EQ(event.code, EV_MOVE);
  EXPECT_EQ((std::vector<int>{event.buttons, event.x, event.y}), (std::vector<int>{0, 40, 12}));
  EventRead(event);
  EXPECT_EQ(event.code, EV_NONE);
  EventRead(event);
  EXPECT_EQ(event.code, EV_LEFT_DOWN);
  EventRead(event);
  EXPECT_EQ(event.code, EV_MOVE);
  EXPECT_EQ((std::vector<int>{event.buttons, event.x, event.y}), (std::vector<int>{1, 42, 13}));
}

// Only the row changes between these places, so a reader that compared columns alone would miss
// the moves.
TEST_F(EventWithMouseTest, AMoveStraightUpOrDownIsAMove) {
  terminal.PushMouse(0, 40, 12);
  terminal.PushMouse(0, 40, 11);
  terminal.PushMouse(1, 40, 11);
  terminal.PushMouse(1, 40, 14);
  const std::vector<std::uint16_t> codes = Codes(4);
  EXPECT_EQ(codes, (Codes_{EV_MOVE, EV_MOVE, EV_LEFT_DOWN, EV_MOVE}));
  Event event;
  terminal.PushMouse(1, 40, 13);
  EventRead(event);
  EXPECT_EQ(event.code, EV_MOVE);
  EXPECT_EQ((std::vector<int>{event.buttons, event.x, event.y}), (std::vector<int>{1, 40, 13}));
}

TEST_F(EventWithMouseTest, PixelCoordinatesWhenTextCoordinatesAreOff) {
  ASSERT_EQ(MouseTextCoordinates(0), 0);
  terminal.PushMouse(2, 10, 3);
  Event event;
  EventRead(event);
  EXPECT_EQ(event.code, EV_RIGHT_DOWN);
  // A text cell is 8 units each way: 10 * 8 = 80 and 3 * 8 = 24.
  EXPECT_EQ((std::vector<int>{event.x, event.y}), (std::vector<int>{80, 24}));
}

TEST_F(EventTest, EventWaitIdlesUntilSomethingHappens) {
  terminal.PushQuietPoll();
  terminal.PushQuietPoll();
  terminal.PushKey('k');
  Event event;
  EventWait(event);
  EXPECT_EQ(event.code, EV_KEY);
  EXPECT_EQ(event.key, 'k');
  // Fake time must have passed, which shows that the wait goes through the clock between polls.
  EXPECT_GT(clock.waited_ms(), 0u);
}

// --- keyboard -----------------------------------------------------------------------------------

TEST_F(EventTest, KeyGetGivesZeroWithoutAKeyAndTheCodeWithOne) {
  EXPECT_EQ(KeyAvailable(), 0);
  EXPECT_EQ(KeyGet(), 0);
  terminal.PushKey(KEY_CTRL_F1);
  // Asking whether a key is there does not take it; KeyGet does, as the next two lines show.
  EXPECT_EQ(KeyAvailable(), 1);
  EXPECT_EQ(KeyGet(), KEY_CTRL_F1);
  EXPECT_EQ(KeyAvailable(), 0);
}

// The queued "abc" must be thrown away, or the call would return 'a'. The quiet poll separates the
// old keys from the one waited for.
TEST_F(EventTest, KeyWaitDropsTheTypeAheadAndWaitsForTheNextKey) {
  terminal.PushText("abc");
  terminal.PushQuietPoll();
  terminal.PushKey(KEY_ESC);
  EXPECT_EQ(KeyWait(), KEY_ESC);
  terminal.PushText("xy");
  KeyFlush();
  EXPECT_EQ(KeyAvailable(), 0);
}

TEST_F(EventTest, KeyShiftStateIsTheShiftByte) {
  terminal.PushShift(SHIFT_RIGHT | SHIFT_ALT);
  // This poll makes the terminal take up the queued shift change before the state is asked for.
  terminal.KeyWaiting();
  EXPECT_EQ(KeyShiftState(), SHIFT_RIGHT | SHIFT_ALT);
}

}  // namespace
}  // namespace textkit
