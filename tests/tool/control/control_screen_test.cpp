// The control screen against the simulator's engine and a scripted controller: what it shows, and
// every byte it sends for each key, press and failure.
#include "tool/control/control_screen.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "serial/uart.h"
#include "tests/tool/control/control_fixture.h"
#include "tests/tool/screen_golden.h"
#include "textkit/message.h"
#include "tool/control/control_layout.h"
#include "tool/control/control_link.h"

namespace tool {
namespace {

using namespace platform::keys;
using namespace protocol;
using testing::Bytes;
using testing::ControlFixture;
using testing::ControlModelFixture;
using testing::kReadyInPosition;

// Two CP437 full blocks, the look of a lit lamp. The checks below expect two blanks in the same
// cells when the lamp is dark.
const std::string kLit = "\xDB\xDB";

// The error box's message row, absolute.
constexpr int kErrorRow = 16;

bool Shows(const std::string& row, std::string_view text) { return row.find(text) != std::string::npos; }

// The bytes of a position-count query answered with mode '0' and the given digits, as the PC sends them.
Bytes QueryBytes(char address, const std::string& digits) {
  // After 'V' the PC sends back each character it has just received: the mode, then the digits
  // from the highest. So byte 2 repeats the mode and draws the first digit, and byte 5 repeats the
  // last digit and draws the status. The query is thus six bytes long, which is why later checks
  // use Sent(6) to skip it. `digits` must hold at least three characters.
  return {static_cast<std::uint8_t>(address),
          'V',
          '0',
          static_cast<std::uint8_t>(digits[0]),
          static_cast<std::uint8_t>(digits[1]),
          static_cast<std::uint8_t>(digits[2])};
}

// --- layout -----------------------------------------------------------------------------------

class ControlLayoutTest : public ControlModelFixture {};

// Every cell of the screen: lamps, keys, buttons and fields, the lamps lit by the controller's
// status after the query (ready and in position).
TEST_P(ControlLayoutTest, ShowsLampsKeysButtonsAndFieldsAsTheGoldenScreen) {
  // The controller has to be on the line before ControlScreenRun, which starts with the query. The
  // checks and keys are queued beforehand too, because the run returns only after the script's
  // Esc.
  StartEngine();
  Then([&] {
    testing::ExpectScreenMatchesGolden(terminal, "control_screen_" + testing::GoldenCase(profile(), 'd'));
  });
  Type({KEY_ESC});
  ControlScreenRun();
}

// The English texts, and the buttons without their shadows in black and white.
TEST_P(ControlLayoutTest, EnglishInBlackAndWhiteIsTheGoldenScreen) {
  UseLanguage('e');
  UseColourMode(kMonochromeMode);
  textkit::FarbSchemaSetIndex(textkit::kSchemeMonochrome);
  StartEngine();
  Then([&] {
    testing::ExpectScreenMatchesGolden(
        terminal, "control_screen_" + testing::GoldenCase(profile(), 'e') + "_black_and_white");
  });
  Type({KEY_ESC});
  ControlScreenRun();
  // The scheme is set through a free function and not through the fixture, so the test puts the
  // colour scheme back itself for whatever runs after it.
  textkit::FarbSchemaSetIndex(textkit::kSchemeColour);
}

INSTANTIATE_TEST_SUITE_P(Models, ControlLayoutTest, testing::kBothModels, testing::ModelName);

// --- moves ------------------------------------------------------------------------------------

class ControlMoveTest : public ControlFixture {};

TEST_F(ControlMoveTest, F3WithTarget312SendsEachDigitAcknowledgedThenTheCommand) {
  StartEngine();
  StoreEvenTable(400);
  Type({KEY_F7});
  Type("312");
  Type({KEY_ENTER});
  Then([&] { EXPECT_EQ(At(31, 3, 3), "312"); });
  Type({KEY_F3});
  WhenInPosition([&] {
    EXPECT_EQ(engine->model().NearestPosition(), 312);
    EXPECT_EQ(At(74, 5, 2), kLit);
    Type({KEY_F8});
    Then([&] { EXPECT_EQ(At(31, 5, 3), "312"); });
    Type({KEY_ESC});
  });
  ControlScreenRun();
  Bytes expected = QueryBytes('c', "190");  // 400 = 190h
  // The target goes out with the units first, and the high half of each byte gives the place: 312
  // becomes 0x12 (units 2), 0x21 (tens 1) and 0x33 (hundreds 3). The move command follows the last
  // digit, 0x0D to 0x0F are the three digit reads of F8, and 'c', 'P' is the goodbye of Esc.
  expected.insert(expected.end(), {0x12, 0x21, 0x33, CMD_MOVE_LEFT, 0x0D, 0x0E, 0x0F, 'c', 'P'});
  EXPECT_EQ(Sent(), expected);
}

// With mode '1' the move waits for its start: the box stays through Esc and goes with the space bar.
TEST_F(ControlMoveTest, StartBoxSendsTheStartAfterTheSpaceBar) {
  StartEngine();
  StoreEvenTable(10, 1);
  std::size_t before_start = 0;
  // The target starts at 1, so one step right makes it 2, which is the position the shaft must
  // reach below.
  Type({KEY_RIGHT, KEY_F5});
  Then([&] {
    EXPECT_TRUE(Shows(RowText(12), "Start Positioniervorgang")) << RowText(12);
    EXPECT_TRUE(Shows(RowText(15), "Leertaste=Start"));
    EXPECT_EQ(CharAt(21 + 32, 11 + 6), '\\');
    // Interior cell (18, 11) is absolute (19, 13), the first cell of the label that the hit test
    // below maps to kDirectKey.
    EXPECT_EQ(AttrIn(18, 11), Tool().colours.col_notice) << "F5 shown pressed while it runs";
    // Taken while the box is open, the count is also the index of the next byte to be sent. The
    // checks after the run use it to find the start command and the two bytes before it, and they
    // would fail if Esc had sent anything.
    before_start = SentCount();
  });
  Type({KEY_ESC});
  Then([&] { EXPECT_TRUE(Shows(RowText(12), "Start Positioniervorgang")) << "Esc does not close it"; });
  Type({' '});
  WhenInPosition([&] {
    EXPECT_FALSE(Shows(RowText(12), "Start Positioniervorgang"));
    EXPECT_EQ(engine->model().NearestPosition(), 2);
    Then([&] { EXPECT_EQ(AttrIn(18, 11), Tool().colours.col_field); });
    Type({KEY_ESC});
  });
  ControlScreenRun();
  // Leading zeros of the target are not sent: target 2 is the single byte 0x12, directly followed
  // by the move command.
  EXPECT_EQ(Sent().at(before_start - 2), 0x12);
  EXPECT_EQ(Sent().at(before_start - 1), CMD_MOVE_DIRECT);
  EXPECT_EQ(Sent().at(before_start), CMD_START);
}

// Letters work in either case and do the same as the function keys: 'R' and F2 both send the jog
// to the right. The first jog moves the shaft above 0, the second brings it back to exactly 0 and
// the third takes it below. Each jog is queued from the callback of the one before, since nothing
// may stand in the script behind a pending wait.
TEST_F(ControlMoveTest, JogsFlushAndMoveBothWays) {
  sim::Engine& sim = StartEngine();
  Type({'l'});
  WhenInPosition([&] {
    EXPECT_GT(sim.model().shaft(), 0);
    Type({KEY_F2});
    WhenInPosition([&] {
      EXPECT_EQ(sim.model().shaft(), 0);
      Type({'R'});
      WhenInPosition([&] {
        EXPECT_LT(sim.model().shaft(), 0);
        Type({KEY_ESC});
      });
    });
  });
  ControlScreenRun();
  EXPECT_EQ(Sent(6), (Bytes{CMD_JOG_LEFT, CMD_JOG_RIGHT, CMD_JOG_RIGHT, 'c', 'P'}));
}

// F8 reads three digits while the axis is in position; when it is not, "---" and nothing is sent.
TEST_F(ControlMoveTest, ActualPositionNeedsTheAxisInPosition) {
  testing::ScriptedControlPeer& peer = StartScripted();
  peer.AnswerQuery('0', '0', '3', '2', kReadyInPosition);
  peer.AnswerOthers([](std::uint8_t byte) -> Bytes {
    const int digits[] = {5, 4, 0};
    // The digits are stored with the units first, so {5, 4, 0} is shown as " 45" with the leading
    // zero blank. Each read gets two bytes: the acknowledgement carrying the digit, then a plain
    // status with the acknowledgement cleared.
    if (byte >= CMD_READ_DIGIT1 && byte <= CMD_READ_DIGIT3)
      return {AckWithDigit(kReadyInPosition, digits[byte - CMD_READ_DIGIT1]), kReadyInPosition};
    return {byte};
  });
  std::size_t sent = 0;
  Type({KEY_F8});
  Then([&] {
    EXPECT_EQ(At(31, 5, 3), " 45");
    peer.Say({STATUS_READY});
  });
  // Counted after the first F8 has finished and before the second is typed, so any byte sent by
  // the second one would show as a difference.
  Then([&] { sent = SentCount(); });
  Type({KEY_F8});
  Then([&] {
    EXPECT_EQ(At(74, 5, 2), "  ");
    EXPECT_EQ(At(31, 5, 3), "---");
    EXPECT_EQ(SentCount(), sent) << "nothing sent";
  });
  Type({KEY_ESC});
  ControlScreenRun();
}

// A controller that is not ready gets no command: each key beeps instead.
TEST_F(ControlMoveTest, NotReadyBeepsAndSendsNothing) {
  sim::Options options;
  options.faults = {{sim::FaultKind::NotReady}};
  StartEngine(options);
  // These nine keys and the two typed after the loop make eleven presses, while ten tones are
  // expected, so presses and beeps do not match one to one.
  for (platform::KeyCode key : {KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F8, KEY_F9, KEY_F10, KEY_ENTER})
    Type({key});
  Type({'a', KEY_ENTER});
  Then([&] {
    EXPECT_EQ(At(74, 3, 2), "  ");
    EXPECT_EQ(SentCount(), 6u) << "only the query went out";
    int beeps = 0;
    for (unsigned tone : terminal.tones()) beeps += tone == 200;
    EXPECT_EQ(beeps, 10);
  });
  Type({KEY_ESC});
  ControlScreenRun();
}

// --- failures ---------------------------------------------------------------------------------

TEST_F(ControlMoveTest, SilentControllerShowsNoConnectionOnceAndKeeps900Positions) {
  // Neither StartEngine nor StartScripted is called here, so the line has no controller behind it
  // and the opening query stays unanswered.
  Then([&] { EXPECT_TRUE(Shows(RowText(kErrorRow), "Keine Verbindung")) << RowText(kErrorRow); });
  Type({'x'});
  Then([&] { EXPECT_FALSE(Shows(RowText(kErrorRow), "Keine Verbindung")) << "the box is gone"; });
  // Each press adds ten to the target, which starts at 1. After 89 presses it is 891, and the 90th
  // would give 901 but is held at the 900 positions assumed without an answer.
  for (int i = 0; i < 90; ++i) Type({KEY_CTRL_RIGHT});
  Then([&] { EXPECT_EQ(At(31, 3, 3), "900"); });
  Type({KEY_ESC});
  // The goodbye needs an echo as well, so leaving brings up a box of its own, with a different
  // text, and the script needs one more key to close it.
  Then([&] { EXPECT_TRUE(Shows(RowText(kErrorRow), "Time Out")) << RowText(kErrorRow); });
  Type({'x'});
  ControlScreenRun();
  EXPECT_EQ(Control().position_count, 900);
}

// An adapter pulled out while a jog runs: the wait for the end of the move ends at once with why
// the line is gone. The next command opens the device again: still unplugged, it says why at once
// instead of beeping at the last status; plugged back in, it works.
TEST_F(ControlMoveTest, ALineThatGoesDuringAMoveEndsItsWaitAndTheNextCommandOpensItAgain) {
  const std::string gone = "/dev/ttyUSB0 is gone: the device hung up";
  const std::string missing = "cannot open /dev/ttyUSB0: no such device";
  StartEngine();
  Type({'l'});
  // Both conditions are needed. More than six bytes means that the jog has gone out after the
  // query, and the cleared bit means that the axis has left its position. The bit alone could also
  // be clear before the query has delivered a status.
  When([&] { return SentCount() > 6 && (Control().status & STATUS_IN_POSITION) == 0; },
       [&] {
         port.set_gone(gone);
         terminal.PushQuietPoll();  // the wait looks at the line again
         Then([&] { EXPECT_TRUE(Shows(RowText(kErrorRow), gone)) << RowText(kErrorRow); });
         Type({'x'});
         Then([&] {
           EXPECT_FALSE(port.IsOpen()) << "the device is released";
           port.set_open_failure(missing);
         });
         Type({KEY_F2});
         Then([&] { EXPECT_TRUE(Shows(RowText(kErrorRow), missing)) << RowText(kErrorRow); });
         Type({'x'});
         Then([&] {
           EXPECT_FALSE(Beeped());
           port.set_open_failure({});
         });
         Type({KEY_F2});
         WhenInPosition([&] {
           // The two opens are the fixture's own and the successful one after replugging; the
           // attempt that failed is not counted.
           EXPECT_EQ(port.open_count(), 2);
           Type({KEY_ESC});
         });
       });
  const std::uint64_t start = clock.MonotonicMs();
  ControlScreenRun();
  EXPECT_LT(clock.MonotonicMs() - start, 2000u) << "no time-out was waited out";
  // The F2 pressed while the device was missing left no byte, so a single jog to the right
  // appears. It comes straight after the jog to the left, which shows that opening the line again
  // does not repeat the query.
  EXPECT_EQ(Sent(6), (Bytes{CMD_JOG_LEFT, CMD_JOG_RIGHT, 'c', 'P'}));
}

struct AckFault {
  const char* name;
  Bytes answer;  // the controller's answer to the target digit
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// messages instead of the raw bytes of the struct.
void PrintTo(const AckFault& c, std::ostream* os) { *os << c.name; }

// ControlFixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class AckTimeoutTest : public ControlFixture, public ::testing::WithParamInterface<AckFault> {};

TEST_P(AckTimeoutTest, NothingFollowsAMissingAcknowledgement) {
  testing::ScriptedControlPeer& peer = StartScripted();
  // The count's characters are hexadecimal digits that run on from '0', so ':' stands for 10 and
  // "00:" means 10 positions.
  peer.AnswerQuery('0', '0', '0', ':', kReadyInPosition);
  // Index 6 is the first byte after the query, here 0x11, the units digit of the starting target
  // 1.
  peer.AnswerAt(6, GetParam().answer);
  // Everything else is echoed so that the goodbye succeeds. Otherwise Esc would open another error
  // box and the script would have no key left to close it.
  peer.AnswerOthers([](std::uint8_t byte) { return Bytes{byte}; });
  Type({KEY_F3});
  Then([&] { EXPECT_TRUE(Shows(RowText(kErrorRow), "Keine Quittung")) << RowText(kErrorRow); });
  Type({'x'});
  Then([&] { EXPECT_EQ(Sent(6), (Bytes{0x11})) << "no move command after the target"; });
  Type({KEY_ESC});
  ControlScreenRun();
}

// An acknowledgement has two halves, the status with STATUS_ACK set and then a status with it
// cleared. The first case never delivers the first half, the second never delivers the second, and
// both must end in the same message.
INSTANTIATE_TEST_SUITE_P(Faults, AckTimeoutTest,
                         ::testing::Values(AckFault{"NoAnswer", {}},
                                           AckFault{"AckNeverCleared", {kReadyInPosition | STATUS_ACK}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ExitFault {
  const char* name;
  Bytes address_answer, leave_answer;
  const char* message;
};

void PrintTo(const ExitFault& c, std::ostream* os) { *os << c.name; }

class ControlExitTest : public ControlFixture, public ::testing::WithParamInterface<ExitFault> {};

TEST_P(ControlExitTest, WindowGoesEvenWhenTheGoodbyeFails) {
  testing::ScriptedControlPeer& peer = StartScripted();
  peer.AnswerQuery('0', '0', '0', ':', kReadyInPosition);
  // The goodbye is two bytes, the address at index 6 and the leave command at index 7. An empty
  // answer still counts as set for its index, and the peer then stays silent.
  peer.AnswerAt(6, GetParam().address_answer);
  peer.AnswerAt(7, GetParam().leave_answer);
  // A status byte waits when Esc comes: it is read as status, not taken for the echo.
  Then([&] { peer.Say({STATUS_READY}); });
  Type({KEY_ESC});
  Then([&] {
    EXPECT_TRUE(Shows(RowText(kErrorRow), GetParam().message)) << RowText(kErrorRow);
    EXPECT_EQ(At(74, 5, 2), "  ") << "the waiting status byte went to the lamps";
  });
  Type({'x'});
  // Taken before the run so that it can be compared afterwards, which catches a screen or error
  // box left on the window stack.
  textkit::Fenster* const before = textkit::WinAktiv();
  ControlScreenRun();
  EXPECT_FALSE(Shows(RowText(2), "S T E U E R U N G")) << RowText(2);
  EXPECT_EQ(textkit::WinAktiv(), before) << "no window left";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ControlExitTest,
    ::testing::Values(ExitFault{"NoAnswer", {}, {}, "Time Out"},
                      ExitFault{"WrongAddressEcho", {'x'}, {}, "Fehlerhaftes Echo, Verbindungsabbruch"},
                      ExitFault{"WrongLeaveEcho", {'c'}, {'Q'}, "Fehlerhaftes Echo, Verbindungsabbruch"},
                      ExitFault{"NoLeaveEcho", {'c'}, {}, "Time Out"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- target -----------------------------------------------------------------------------------

TEST_F(ControlMoveTest, TargetStepsStayWithinTheCountAndAtLeast1) {
  StartEngine();  // 10 positions
  Type({KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT});
  Then([&] { EXPECT_EQ(At(31, 3, 3), "  5"); });
  // A step past an end stops at the end instead of being refused: 5 - 10 becomes 1, and from there
  // 1 + 10 becomes 10.
  Type({KEY_CTRL_LEFT});
  Then([&] { EXPECT_EQ(At(31, 3, 3), "  1"); });
  Type({KEY_CTRL_RIGHT, KEY_RIGHT});
  Then([&] { EXPECT_EQ(At(31, 3, 3), " 10"); });
  Type({KEY_LEFT});
  Then([&] { EXPECT_EQ(At(31, 3, 3), "  9"); });
  Type({KEY_ESC});
  ControlScreenRun();
}

TEST_F(ControlMoveTest, TypedTargetKeepsTheLastDigitsTakesZeroAndRefusesTooMany) {
  StartEngine();  // 10 positions
  Type({KEY_F7});
  // The field holds three digits and a fourth starts a new number, so after 1, 2, 3 the 4 stands
  // alone.
  Type("1234");
  Then([&] { EXPECT_EQ(Text(9 + 16, 7 + 1, 3), "__4"); });
  Type({KEY_ENTER});
  Then([&] { EXPECT_EQ(At(31, 3, 3), "  4"); });
  Type({KEY_F7});
  Type("11");
  Type({KEY_ENTER});
  Then([&] {
    EXPECT_EQ(Text(11 + 2, 7 + 1, 26), "Es sind nur 10  Positionen");
    EXPECT_EQ(Text(11 + 2, 7 + 2, 12), "programmiert");
  });
  Type({'x'});
  Then([&] { EXPECT_EQ(At(31, 3, 3), "  4") << "unchanged"; });
  // Zero can be typed although the step keys stop at 1.
  Type({KEY_F7, '0', KEY_ENTER});
  Then([&] { EXPECT_EQ(At(31, 3, 3), "  0"); });
  Type({KEY_F7, '7', KEY_ESC});
  Then([&] { EXPECT_EQ(At(31, 3, 3), "  0") << "Esc keeps the target"; });
  Type({KEY_ESC});
  ControlScreenRun();
}

// A controller with more positions than three digits carry: the target stops at 999.
TEST_F(ControlMoveTest, TargetStepsStopAt999) {
  testing::ScriptedControlPeer& peer = StartScripted();
  // 400h is 1024, so the count itself would allow the step from 995 to 1005, and only the limit of
  // three digits stops it at 999.
  peer.AnswerQuery('0', '4', '0', '0', kReadyInPosition);  // 1024 positions
  peer.AnswerOthers([](std::uint8_t byte) { return Bytes{byte}; });
  Type({KEY_F7});
  Type("995");
  Type({KEY_ENTER});
  Type({KEY_CTRL_RIGHT});
  Then([&] {
    EXPECT_EQ(At(31, 3, 3), "999");
    EXPECT_EQ(Control().position_count, 1024);
  });
  Type({KEY_ESC});
  ControlScreenRun();
}

// SendTarget is called directly, without the screen and its query, so the recorded bytes start at
// index 0. It returns 0 for a refused target and 1 once the digits have been acknowledged.
TEST_F(ControlMoveTest, FourDigitTargetIsRefusedWithTheBeepAndNothingSent) {
  StartEngine();
  Control().target_position = 1000;
  EXPECT_EQ(SendTarget(), 0);
  EXPECT_TRUE(Beeped());
  EXPECT_EQ(SentCount(), 0u);
  Control().target_position = 999;
  EXPECT_EQ(SendTarget(), 1);
  EXPECT_EQ(Sent(), (Bytes{0x19, 0x29, 0x39}));
}

// --- query ------------------------------------------------------------------------------------

struct QueryCase {
  const char* name;
  Bytes digits;  // the controller's digits after the mode character
  int count;     // position_count afterwards
  int result;
  const char* message;  // in the error box, or nothing
};

void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class PositionCountQueryTest : public ControlFixture, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(PositionCountQueryTest, TakesTheCountOnlyFromThreeDigitCharacters) {
  testing::ScriptedControlPeer& peer = StartScripted();
  peer.AnswerAt(0, {'c'});
  peer.AnswerAt(1, {'1'});
  // The digits answer bytes 2 to 4. A shorter list leaves the next byte unanswered, which is how
  // the time-out case arises. No status is scripted for byte 5, so the query has to succeed
  // without one.
  for (std::size_t i = 0; i < GetParam().digits.size(); ++i) peer.AnswerAt(2 + i, {GetParam().digits[i]});
  if (GetParam().message != nullptr) {
    Then([&] { EXPECT_TRUE(Shows(RowText(kErrorRow), GetParam().message)) << RowText(kErrorRow); });
    Type({'x'});
  }
  // The query runs without the screen, so the script holds keys only for the cases that open an
  // error box. On failure the count falls back to 900, but the mode character received earlier is
  // kept.
  EXPECT_EQ(PositionCountQuery(), GetParam().result);
  EXPECT_EQ(Control().position_count, GetParam().count);
  EXPECT_EQ(Control().mode_char, '1');
}

// In the first case ':' is the digit 10, so '1', ':', '0' gives 1 * 256 + 10 * 16 + 0 = 416, which
// is 1A0h. 'X' lies outside the digit characters and fails the query without a message.
INSTANTIATE_TEST_SUITE_P(Answers, PositionCountQueryTest,
                         ::testing::Values(QueryCase{"Digits", {'1', ':', '0'}, 0x1A0, 1, nullptr},
                                           QueryCase{"Zero", {'0', '0', '0'}, 0, 1, nullptr},
                                           QueryCase{"TwoDigitsThenTimeOut", {'1', '2'}, 900, 0, "Time Out"},
                                           QueryCase{"NoDigitCharacter", {'1', 'X', '0'}, 900, 0, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- mouse ------------------------------------------------------------------------------------

TEST(ControlHitTest, SoftKeysCoverTheirFifteenLabelCellsAndStepButtonsTheirTwo) {
  struct Case {
    int column, row;
    std::optional<int> key;
  } keys[] = {
      {10, 15, kJogLeftKey},   {24, 15, kJogLeftKey},    {9, 15, std::nullopt},      {25, 15, std::nullopt},
      {2, 5, kTargetInputKey}, {16, 5, kTargetInputKey}, {2, 7, kActualPositionKey}, {33, 21, kLeaveKey},
      {47, 21, kLeaveKey},     {48, 21, std::nullopt},   {33, 20, std::nullopt},     {2, 13, kLeftOnlyKey},
      {19, 13, kDirectKey},    {50, 13, kRightOnlyKey},  {51, 13, std::nullopt},
  };
  // Columns and rows are absolute screen cells, the same as Click takes. The cases test both
  // edges: a label starting at column 10 still counts at 24 but no longer at 9 or 25.
  for (const auto& c : keys) EXPECT_EQ(SoftKeyAt(c.column, c.row), c.key) << c.column << "," << c.row;
  struct Step {
    int column, row;
    std::optional<int> button;
  } steps[] = {{20, 5, std::nullopt},
               {21, 5, 0},
               {22, 5, 0},
               {23, 5, std::nullopt},
               {25, 5, 1},
               {26, 5, 1},
               {39, 5, 2},
               {40, 5, 2},
               {43, 5, 3},
               {44, 5, 3},
               {45, 5, std::nullopt},
               {43, 4, std::nullopt}};
  for (const auto& c : steps) EXPECT_EQ(StepButtonAt(c.column, c.row), c.button) << c.column << "," << c.row;
}

TEST_F(ControlMoveTest, PressOnALabelRunsItsKey) {
  StartEngine();
  Click(2, 7);  // F8
  Then([&] { EXPECT_EQ(At(31, 5, 3), "  1"); });
  Click(33, 21);  // Esc
  ControlScreenRun();
  EXPECT_EQ(Sent(6), (Bytes{0x0D, 0x0E, 0x0F, 'c', 'P'}));
}

// Held on "»": one step at once, the next after 6 ticks, then one every tick until the release.
TEST_F(ControlMoveTest, HeldStepButtonRepeatsAfterSixTicksThenEveryTick) {
  StartEngine();
  // With the engine's 10 positions the first step would already stop at the limit; 400 leaves room
  // for all the steps up to 41.
  StoreEvenTable(400);
  std::uint32_t pressed_at = 0;
  std::vector<std::pair<int, std::uint32_t>> first_seen;  // target, ticks since the press
  // Runs as the condition of the wait, so it is called at every poll. It notes the tick at which
  // each new target is first seen and ends the wait at 41, whose callback then releases the
  // button.
  auto watch = [&] {
    const int target = Control().target_position;
    if (first_seen.empty() || first_seen.back().first != target) {
      first_seen.emplace_back(target, clock.Ticks() - pressed_at);
      EXPECT_EQ(AttrIn(42, 3), Tool().colours.col_notice);
    }
    return target == 41;
  };
  // The pointer is moved there first with no button down, so that the tick can be read just before
  // the press.
  terminal.PushMouse(0, 43, 5);
  Then([&] { pressed_at = clock.Ticks(); });
  terminal.PushMouse(1, 43, 5);
  When(watch, [&] {
    terminal.PushMouse(0, 43, 5);
    Then([&] {
      EXPECT_EQ(At(31, 3, 3), " 41") << "no step after the release";
      EXPECT_EQ(AttrIn(42, 3), Tool().colours.col_field);
    });
    Type({KEY_ESC});
  });
  ControlScreenRun();
  // From target 1 each step adds ten: 11 at the press, 21 after the delay of 6 ticks, then 31 and
  // 41 one tick apart.
  const std::vector<std::pair<int, std::uint32_t>> expected{{11, 0}, {21, 6}, {31, 7}, {41, 8}};
  EXPECT_EQ(first_seen, expected);
}

}  // namespace
}  // namespace tool
