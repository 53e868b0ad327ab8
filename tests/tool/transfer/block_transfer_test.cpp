/*
 * Runs BlockSend and BlockReceive against a controller on a loopback line and checks three things:
 * the bytes the PC sends, the window the user sees and the working copy left behind. Most tests
 * use ScriptedController, which can spoil or withhold any single answer; the last part uses the
 * simulated engine, which keeps blocks between transfers. Each transfer ends in a message that
 * waits for a key, so the script for that key must be pushed before the transfer is called. Faults
 * are listed in tables, one row for each place in the exchange.
 */
#include "tool/transfer/block_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/cp437.h"
#include "protocol/records.h"
#include "sim/engine.h"
#include "tests/tool/screen_golden.h"
#include "tests/tool/scripted_controller.h"
#include "tests/tool/tool_fixture.h"
#include "tool/files/working_copy_files.h"
#include "tool/parameter_blocks.h"
#include "tool/startup.h"
#include "tool/transfer/block_transfer_texts.h"

namespace tool {
namespace {

using protocol::BlockKind;
using testing::ControllerReply;
using testing::ScriptedController;

// Six characters, so in a reply the version takes indexes 0 to 5 and the record starts at 6. The
// fault indexes further down count on this length.
constexpr std::string_view kVersion = "QA0412";

// Screen places of the windows' interiors (a window's interior starts one cell inside its corner).
constexpr int kTransferInteriorX = 21, kTransferInteriorY = 6;
constexpr int kErrorInteriorX = 26, kErrorInteriorY = 13;

// Adds to the tool fixture what a transfer needs: an open port with the build's time-out, a way to
// put a controller on the line, and a way to catch the screen while a message waits.
class BlockTransferTest : public tool::testing::ToolFixture {
 protected:
  BlockTransferTest() {
    // Ten minutes on the fake clock, since tests with a silent line wait out whole time-outs.
    clock.set_wait_budget_ms(10 * 60'000);
    OpenToolPort();
    // The profile gives the time-out in tenths of a second. It is set here because these tests do
    // not go through ToolMain.
    serial::UartSetTimeout(static_cast<std::uint16_t>(profile().serial_timeout_tenths));
  }

  // The port keeps only the pointer, so the controller has to live until the transfer is over;
  // tests keep it as a local variable.
  void UseController(ScriptedController& controller) { port.set_peer(&controller); }

  // The screen rows at the moment the code waits for the user's key, which the test then gives.
  std::shared_ptr<std::vector<std::string>> ScreenAtNextKey() {
    // Shared, because the action fills the rows long after this function has returned. Until the
    // code waits for a key the list is empty, and that is how the checks notice a message that
    // never waited.
    auto rows = std::make_shared<std::vector<std::string>>();
    terminal.PushAction([this, rows] {
      for (int row = 0; row < 25; ++row) rows->push_back(RowText(row));
    });
    // Pushed after the action, so the screen is read before the key closes the message.
    terminal.PushKey(' ');
    return rows;
  }

  // Both at() and substr() throw on a start outside the screen, so a wrong place fails the test
  // instead of reading stray memory.
  static std::string At(const std::vector<std::string>& rows, int col, int row, std::size_t len) {
    return rows.at(static_cast<std::size_t>(row)).substr(static_cast<std::size_t>(col), len);
  }

  // Takes rows saved by ScreenAtNextKey. A failed ASSERT leaves this helper only, and the calling
  // test goes on.
  static void ExpectErrorBox(const std::vector<std::string>& rows, std::string_view message) {
    ASSERT_EQ(rows.size(), 25u) << "no key was awaited";
    const std::string_view title = kTransferTexts().error_title;
    EXPECT_EQ(At(rows, kErrorInteriorX + 7, kErrorInteriorY + 1, title.size()), title);
    // Messages are centred on column 25 of the interior: "Time Out" has 8 characters and starts at
    // 26 + 25 - 4 = 47. The length counts code page 437 bytes, one for each character; UTF-8 text
    // would move the column.
    const int col = kErrorInteriorX + 25 - static_cast<int>(message.size()) / 2;
    EXPECT_EQ(At(rows, col, kErrorInteriorY + 3, message.size()), message);
  }

  static void ExpectConfirmation(const std::vector<std::string>& rows, std::string_view message) {
    ASSERT_EQ(rows.size(), 25u) << "no key was awaited";
    // Unlike the error message, the confirmation starts at a fixed place, column 29 of row 9.
    EXPECT_EQ(At(rows, kTransferInteriorX + 8, kTransferInteriorY + 3, message.size()), message);
  }
};

// --- sending ------------------------------------------------------------------------------------

TEST_F(BlockTransferTest, DefaultRampSendIsAddressLetterRecordBccAndEot) {
  Blocks().kv_factor = 4;  // what the ramp editor computes for the defaults
  ScriptedController controller;
  UseController(controller);
  const auto screen = ScreenAtNextKey();

  EXPECT_EQ(BlockSend(BlockKind::Ramp), 1);
  // After 'c' and 'R' come 41 record characters: eight dashes in the name field, 32 field
  // characters and the end sign 'E'. The second 'E' is the check byte, which happens to be that
  // letter for this record, and \x04 is EOT.
  EXPECT_EQ(controller.received_text(), "cR--------008700040000101?4006400640000000EE\x04");
  ExpectConfirmation(*screen, CP437("Daten korrekt übertragen !"));
  EXPECT_TRUE(terminal.ScriptDone());
}

TEST_F(BlockTransferTest, KeysTypedDuringTheTransferDoNotCloseItsMessages) {
  // The two passes cover both closing messages: an echoing controller leads to the confirmation,
  // an empty line to the error box.
  for (const bool controller_answers : {true, false}) {
    SCOPED_TRACE(controller_answers ? "confirmation" : "error box");
    ScriptedController controller;
    if (controller_answers) UseController(controller);
    else port.set_peer(nullptr);
    // Stands in the script before the action, so it can be read while the transfer still runs. If
    // it counted for the message, the window would close on it, and the space pushed next would
    // never be asked for.
    terminal.PushKey(platform::keys::KEY_ENTER);  // typed while the transfer runs
    const auto screen = ScreenAtNextKey();
    EXPECT_EQ(BlockSend(BlockKind::SwitchPoints), controller_answers ? 1 : 0);
    EXPECT_EQ(screen->size(), 25u) << "the message closed before the user saw it";
    EXPECT_TRUE(terminal.ScriptDone());
  }
}

// The angle table is not filled in here: BlockSend has to compute it before it encodes the record,
// and it leaves the result in the working copy.
TEST_F(BlockTransferTest, TableSendPreparesTheEvenAngleTableFirst) {
  Blocks().table.position_count = 4;
  ScriptedController controller;
  UseController(controller);
  ScreenAtNextKey();

  EXPECT_EQ(BlockSend(BlockKind::Table), 1);
  // Four positions lie 1024 apart, at 0, 1024, 2048 and 3072; the entry after the last one is
  // marked unset.
  EXPECT_EQ(Blocks().angle_table[1], 1024);
  EXPECT_EQ(Blocks().angle_table[4], protocol::ANGLE_UNSET);
  const std::string sent = controller.received_text();
  EXPECT_EQ(sent.substr(0, 2), "cT");
  // The 9 skips the eight name characters and the 'M'. Each entry has six hexadecimal digits, each
  // sent as '0' plus its value: 3072 is C00, and 12 after '0' is '<', which gives "000<00".
  EXPECT_EQ(sent.substr(2 + 9, 24), "000000000400000800000<00");
}

// One answer that goes wrong during a send, and the message it must lead to. `name` also becomes
// the test's name, so it must be unique and hold only letters, digits and underscores.
struct SendFault {
  const char* name;
  std::size_t at;                      // the PC's byte, counted from the address character
  std::optional<std::uint8_t> answer;  // what the controller answers it with; nothing: silence
  std::string_view message;
};

void PrintTo(const SendFault& fault, std::ostream* os) { *os << fault.name; }

// BlockTransferTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SendFaults : public BlockTransferTest, public ::testing::WithParamInterface<SendFault> {};

// Send of the switch points: 'c', 'S', 37 record characters (indexes 2..38), BCC at 39, EOT at 40.
TEST_P(SendFaults, StopAtTheFirstBadAnswerWithItsMessage) {
  const SendFault& fault = GetParam();
  ScriptedController controller;
  // Only this one byte gets another answer. The controller echoes the rest, so a PC that did not
  // stop would run on and show it in the count below.
  controller.AnswerAt(fault.at, fault.answer);
  UseController(controller);
  const ParameterBlocks before = Blocks();
  const auto screen = ScreenAtNextKey();

  EXPECT_EQ(BlockSend(BlockKind::SwitchPoints), 0);
  // `at` counts from 0 and the badly answered byte itself was sent, hence one more: a fault at
  // index 12 means 13 bytes.
  EXPECT_EQ(controller.received().size(), fault.at + 1) << "the PC went on after the bad answer";
  ExpectErrorBox(*screen, fault.message);
  EXPECT_TRUE(terminal.ScriptDone());
  // A send of switch points changes nothing in the working copy, whether it works or fails.
  EXPECT_EQ(Blocks(), before);
}

// The index decides the message. At 0, silence and a wrong echo both mean no valid answer; from 1
// to 38 they are echo faults; 39 is the check byte and 40 the EOT. The rows at 1 and 38 hold the
// two ends of the echo range.
INSTANTIATE_TEST_SUITE_P(
    FailureTable, SendFaults,
    ::testing::Values(SendFault{"NoController", 0, std::nullopt, CP437("Keine gültige Anwort")},
                      SendFault{"WrongAddressEcho", 0, 'x', CP437("Keine gültige Anwort")},
                      SendFault{"WrongLetterEcho", 1, 's', CP437("Fehlerhaftes Echo oder Time Out")},
                      SendFault{"WrongRecordEcho", 12, '0', CP437("Fehlerhaftes Echo oder Time Out")},
                      SendFault{"SilentInTheRecord", 30, std::nullopt,
                                CP437("Fehlerhaftes Echo oder Time Out")},
                      SendFault{"WrongEndSignEcho", 38, 'F', CP437("Fehlerhaftes Echo oder Time Out")},
                      SendFault{"WrongBcc", 39, 0x00, CP437("Echo oder BCC-Byte ungültig")},
                      SendFault{"NoBcc", 39, std::nullopt, CP437("Echo oder BCC-Byte ungültig")},
                      SendFault{"NoEot", 40, std::nullopt, CP437("Ende-Kennung fehlerhaft")},
                      SendFault{"WrongEot", 40, 'E', CP437("Ende-Kennung fehlerhaft")}),
    [](const auto& info) { return std::string(info.param.name); });

// --- receiving ----------------------------------------------------------------------------------

std::string RampRecord() {
  // The values are chosen for the test so that a receive which stored nothing cannot pass; the
  // last argument, 7, is the factor that ends up in kv_factor.
  return protocol::EncodeRampRecord("RAMP1", protocol::RampBlock{300, 50, 80, 1, 20, 0, 3}, 7);
}

// Points 0 and 3 are set and the others keep their defaults, so a point stored in the wrong place
// shows. The record has 37 characters: in a reply it takes indexes 6 to 42, with the check byte at
// 43 and EOT at 44.
std::string SwitchPointRecord() {
  protocol::SwitchPointBlock block;
  block.points[0] = {1, 1};
  block.points[3] = {0, 300};
  return protocol::EncodeSwitchPointRecord("SP", block);
}

// Builds a table record of any length. Entry i holds 7 * i, so entry 9 is 63; entry 2 is left
// unset, to show that a gap survives the transfer.
std::string TableRecord(int positions, std::int32_t position_width = 3) {
  protocol::TableBlock block;
  block.position_count = positions;
  block.position_width = position_width;
  block.distribution = 1;
  // The longest record used here has 1440 entries, the last of them 7 * 1439 = 10073. An angle
  // beyond the turns would make the whole record be refused.
  block.turn_count = 3;  // room for every entry below
  protocol::AngleTable angles{};
  for (int i = 0; i < positions; ++i)
    angles[static_cast<std::size_t>(i)] = i == 2 ? protocol::ANGLE_UNSET : 7 * i;
  return protocol::EncodeTableRecord("TAB", block, angles);
}

TEST_F(BlockTransferTest, RampReceiveEchoesEveryCharacterAndStoresTheBlockAfterTheKey) {
  // Version 6, record 41, check byte and EOT make 49 characters: the end sign stands at index 46
  // and the check byte at 47.
  const std::string reply = ControllerReply(kVersion, RampRecord());
  ScriptedController controller('R', reply);
  UseController(controller);
  const auto screen = ScreenAtNextKey();

  ASSERT_EQ(BlockReceive(BlockKind::Ramp), 1);
  // The address 'c', the request 'r' and the command letter 'R', then the echoes of reply
  // characters 0 to 46.
  std::string expected = "crR" + reply.substr(0, 47);
  // The check byte is not echoed: the PC sends the one it has worked out itself, which equals the
  // controller's because the record arrived unharmed.
  expected += reply[47];  // the PC's own check byte
  expected += '\x04';
  EXPECT_EQ(controller.received_text(), expected);
  ExpectConfirmation(*screen, CP437("Daten korrekt empfangen !"));
  EXPECT_EQ(Blocks().ramp, (protocol::RampBlock{300, 50, 80, 1, 20, 0, 3}));
  EXPECT_EQ(Blocks().kv_factor, 7);
  // The record carries the name without an extension; the extension is added from the kind of
  // block.
  EXPECT_EQ(file_name(BlockKind::Ramp), "RAMP1.RPM");
  EXPECT_EQ(device_version(), kVersion);
  // The status row shows the name right-aligned in 12 columns, three blanks before the nine
  // characters of RAMP1.RPM.
  EXPECT_EQ(Text(13, 20, 12), "   RAMP1.RPM");
  EXPECT_EQ(Text(70, 20, 6), kVersion);
}

TEST_F(BlockTransferTest, SwitchPointReceiveStoresTheBlock) {
  ScriptedController controller('S', ControllerReply(kVersion, SwitchPointRecord()));
  UseController(controller);
  ScreenAtNextKey();

  ASSERT_EQ(BlockReceive(BlockKind::SwitchPoints), 1);
  EXPECT_EQ(Blocks().switch_points.points[0], (protocol::SwitchPoint{1, 1}));
  // A point the record holds as zero must come out as zero, between the two that are set.
  EXPECT_EQ(Blocks().switch_points.points[1], (protocol::SwitchPoint{0, 0}));
  EXPECT_EQ(Blocks().switch_points.points[3], (protocol::SwitchPoint{0, 300}));
  EXPECT_EQ(file_name(BlockKind::SwitchPoints), "SP.SPM");
}

TEST_F(BlockTransferTest, TableReplyOfTenEntriesEndsAtIndex98AndSetsPositionCount10) {
  // Differs from the 10 in the reply, so the count must come from the line and not from the
  // working copy.
  Blocks().table.position_count = 4;
  const std::string reply = ControllerReply(kVersion, TableRecord(10));
  // Checks the layout the test relies on: 'M' at 14, ten entries of six characters from 15 to 74,
  // 'N' at 75 and the end sign 23 places later, at 98.
  ASSERT_EQ(reply[98], 'E');
  ScriptedController controller('T', reply);
  UseController(controller);
  ScreenAtNextKey();

  ASSERT_EQ(BlockReceive(BlockKind::Table), 1);
  EXPECT_EQ(Blocks().table.position_count, 10);
  EXPECT_EQ(Blocks().table.position_width, 3);
  EXPECT_EQ(Blocks().angle_table[9], 63);
  EXPECT_EQ(Blocks().angle_table[2], protocol::ANGLE_UNSET);
  // Three opening bytes, 99 echoes for indexes 0 to 98, then the PC's check byte and EOT: 104 in
  // all.
  EXPECT_EQ(controller.received().size(), 3u + 99 + 2);
}

// position_width 21 is sent as 'E' four places after the 'N': that is data, not the end sign.
TEST_F(BlockTransferTest, TableReplyTakesAnEndSignFourPlacesAfterTheNAsData) {
  // A digit is sent as '0' plus its value, and 48 + 21 = 69 is the code of 'E'. With 'N' at 75
  // this letter stands at 79, where a receiver that stopped at the first 'E' would end too early.
  ScriptedController controller('T', ControllerReply(kVersion, TableRecord(10, 21)));
  UseController(controller);
  ScreenAtNextKey();

  ASSERT_EQ(BlockReceive(BlockKind::Table), 1);
  EXPECT_EQ(Blocks().table.position_width, 21);
}

TEST_F(BlockTransferTest, TableReplyCarriesAtMost1439Entries) {
  const std::string longest = ControllerReply(kVersion, TableRecord(1439));
  // Each entry adds six characters: 98 for ten entries plus 6 * 1429 gives 8672.
  ASSERT_EQ(longest[8672], 'E');
  ScriptedController controller('T', longest);
  UseController(controller);
  ScreenAtNextKey();
  ASSERT_EQ(BlockReceive(BlockKind::Table), 1);
  EXPECT_EQ(Blocks().table.position_count, 1439);

  // Taken after the good transfer, so the refused one must leave the 1439 entries just received in
  // place.
  const ParameterBlocks before = Blocks();
  // One entry more moves the end sign to index 8678, past the last place where the PC accepts one.
  ScriptedController too_long('T', ControllerReply(kVersion, TableRecord(1440)));
  UseController(too_long);
  const auto screen = ScreenAtNextKey();
  EXPECT_EQ(BlockReceive(BlockKind::Table), 0);
  ExpectErrorBox(*screen, CP437("Falsche Anzahl empfangener Zeichen"));
  // The three opening bytes and the echoes of indexes 0 to 8673. The limit keeps a reply without
  // an end sign from going on for ever.
  EXPECT_EQ(too_long.received().size(), 3u + 8674) << "the PC reads no further than index 8673";
  EXPECT_EQ(Blocks(), before);
}

// One fault in a receive. Either the request gets a wrong answer and `at` stays empty, or the
// reply is changed or cut at `at`. With `pc_bytes` a row also fixes how far the PC went, which
// tells whether the bad character was still echoed.
struct ReceiveFault {
  const char* name;
  BlockKind kind;
  char answer = 0;                // to the request letter; 0: the kind's command letter
  std::optional<std::size_t> at;  // the reply's index that is changed
  int replacement = -1;           // the character put there; -1: the reply stops there
  std::string_view message;
  std::size_t pc_bytes = 0;  // bytes the PC sent in all; 0: not checked
};

void PrintTo(const ReceiveFault& fault, std::ostream* os) { *os << fault.name; }

class ReceiveFaults : public BlockTransferTest, public ::testing::WithParamInterface<ReceiveFault> {
 protected:
  // Builds the reply for a row. A cut or a changed character always starts from the good record of
  // that kind, so everything before the fault is valid.
  static std::string Reply(const ReceiveFault& fault) {
    std::string record = fault.kind == BlockKind::Ramp           ? RampRecord()
                         : fault.kind == BlockKind::SwitchPoints ? SwitchPointRecord()
                                                                 : TableRecord(10);
    if (!fault.at) return ControllerReply(kVersion, record);
    // Keeps the characters before `at`, so the reply falls silent exactly there: a cut at 20 sends
    // indexes 0 to 19.
    if (fault.replacement < 0) return ControllerReply(kVersion, record).substr(0, *fault.at);
    // A changed record character comes with the check byte that fits it: one fault at a time.
    const std::size_t in_record = *fault.at - kVersion.size();
    // For an index inside the version the subtraction above wraps round, so the first test is
    // needed. Index 43 of a switch point reply gives 37, the record's size: that is the check
    // byte, and it goes on to the plain change below.
    if (*fault.at >= kVersion.size() && in_record < record.size()) {
      record[in_record] = static_cast<char>(fault.replacement);
      return ControllerReply(kVersion, record);
    }
    std::string reply = ControllerReply(kVersion, record);
    // Version, check byte and EOT are changed in the finished reply, with nothing worked out
    // again; a wrong check byte has to stay wrong.
    reply[*fault.at] = static_cast<char>(fault.replacement);
    return reply;
  }
};

TEST_P(ReceiveFaults, LeaveTheWorkingCopyAsItWas) {
  const ReceiveFault& fault = GetParam();
  // Zero stands for the correct letter, so only the rows about the request itself need to name
  // one.
  const char answer = fault.answer != 0 ? fault.answer : protocol::SendLetter(fault.kind);
  ScriptedController controller(answer, Reply(fault));
  UseController(controller);
  // Count and name are set to values no reply carries, before the copy is taken; a receive that
  // stored even part of its data would show.
  Blocks().table.position_count = 7;
  file_name(fault.kind) = "BEFORE.XXX";
  const ParameterBlocks before = Blocks();
  const auto screen = ScreenAtNextKey();

  EXPECT_EQ(BlockReceive(fault.kind), 0);
  ExpectErrorBox(*screen, fault.message);
  EXPECT_TRUE(terminal.ScriptDone());
  EXPECT_EQ(Blocks(), before) << "working copy, file_name or device_version changed";
  // Rows without a count check only the message and the working copy.
  if (fault.pc_bytes != 0) {
    EXPECT_EQ(controller.received().size(), fault.pc_bytes);
  }
}

// Reply indexes: 0..5 version, 6..13 name, then the fields. The PC sends 3 bytes before the reply,
// one echo per accepted character, then its check byte and EOT.
INSTANTIATE_TEST_SUITE_P(
    FailureTable, ReceiveFaults,
    ::testing::Values(
        ReceiveFault{"RequestNotAnswered",
                     BlockKind::SwitchPoints,
                     's',
                     {},
                     -1,
                     CP437("Keine gültigen Werte gespeichert"),
                     2},
        ReceiveFault{"RampRequestAnsweredLowerCase",
                     BlockKind::Ramp,
                     'r',
                     {},
                     -1,
                     CP437("Keine gültigen Werte gespeichert"),
                     2},
        ReceiveFault{"RampEarlyEndSignIsEchoedFirst", BlockKind::Ramp, 0, 40, 'E',
                     CP437("Falsche Anzahl empfangener Zeichen"), 3 + 41},
        ReceiveFault{"RampLastIsNoEndSign", BlockKind::Ramp, 0, 46, '0',
                     CP437("Falsche Anzahl empfangener Zeichen")},
        ReceiveFault{"RampInvalidCharacterIsNotEchoed", BlockKind::Ramp, 0, 20, 'Z',
                     CP437("Ungültiges Zeichen empfangen"), 3 + 20},
        ReceiveFault{"RampFallsSilent", BlockKind::Ramp, 0, 20, -1, CP437("Time Out"), 3 + 20},
        ReceiveFault{"RampCharacterZero", BlockKind::Ramp, 0, 30, 0, CP437("Time Out"), 3 + 30},
        ReceiveFault{"SwitchPointsSilentInTheVersion", BlockKind::SwitchPoints, 0, 3, -1, CP437("Time Out"),
                     3 + 3},
        ReceiveFault{"SwitchPointsEarlyEndSign", BlockKind::SwitchPoints, 0, 30, 'E',
                     CP437("Falsche Anzahl empfangener Zeichen"), 3 + 30},
        ReceiveFault{"SwitchPointsInvalidCharacter", BlockKind::SwitchPoints, 0, 20, 'A',
                     CP437("Ungültiges Zeichen empfangen"), 3 + 20},
        ReceiveFault{"SwitchPointsLastIsNoEndSign", BlockKind::SwitchPoints, 0, 42, '0',
                     CP437("Falsche Anzahl empfangener Zeichen")},
        ReceiveFault{"SwitchPointsBadBcc", BlockKind::SwitchPoints, 0, 43, 'x',
                     CP437("Echo oder BCC-Byte ungültig"), 3 + 43 + 1},
        ReceiveFault{"SwitchPointsNoEot", BlockKind::SwitchPoints, 0, 44, -1,
                     CP437("Ende-Kennung fehlerhaft"), 3 + 43 + 1},
        ReceiveFault{"SwitchPointsWrongEot", BlockKind::SwitchPoints, 0, 44, 'E',
                     CP437("Ende-Kennung fehlerhaft"), 3 + 43 + 1},
        ReceiveFault{"TableWithoutM", BlockKind::Table, 0, 14, '0',
                     CP437("Falsche Anzahl empfangener Zeichen")},
        ReceiveFault{"TableMisplacedN", BlockKind::Table, 0, 18, 'N',
                     CP437("Falsche Anzahl empfangener Zeichen"), 3 + 18},
        ReceiveFault{"TableEndSignAmongTheEntries", BlockKind::Table, 0, 40, 'E',
                     CP437("Falsche Anzahl empfangener Zeichen")},
        ReceiveFault{"TableEndSignMisplacedAfterN", BlockKind::Table, 0, 75 + 10, 'E',
                     CP437("Falsche Anzahl empfangener Zeichen")},
        ReceiveFault{"TableLastIsNoEndSign", BlockKind::Table, 0, 98, '0',
                     CP437("Falsche Anzahl empfangener Zeichen")},
        ReceiveFault{"TableInvalidCharacter", BlockKind::Table, 0, 30, 'x',
                     CP437("Ungültiges Zeichen empfangen"), 3 + 30},
        ReceiveFault{"TableFallsSilentInTheEntries", BlockKind::Table, 0, 30, -1, CP437("Time Out"), 3 + 30},
        ReceiveFault{"TableFallsSilentAfterN", BlockKind::Table, 0, 80, -1, CP437("Time Out"), 3 + 80},
        // Passes the checks on the line, but is no record: refused once the exchange has ended.
        ReceiveFault{"TableStrayMAmongTheEntries", BlockKind::Table, 0, 20, 'M',
                     CP437("Ungültiges Zeichen empfangen"), 3 + 99 + 2},
        ReceiveFault{"TableBadBcc", BlockKind::Table, 0, 99, 0, CP437("Echo oder BCC-Byte ungültig"),
                     3 + 99 + 1},
        // Whole records whose block no working copy holds: refused once the exchange has ended.
        ReceiveFault{"RampFactorBeyondTheEight", BlockKind::Ramp, 0, 6 + 35, '8',
                     CP437("Ungültiges Zeichen empfangen"), 3 + 47 + 2},
        ReceiveFault{"RampSpeedBeyondItsSignedValue", BlockKind::Ramp, 0, 6 + 21, '8',
                     CP437("Ungültiges Zeichen empfangen"), 3 + 47 + 2},
        ReceiveFault{"TableAngleBeyondTheTurns", BlockKind::Table, 0, 6 + 9 + 6 + 1, '1',
                     CP437("Ungültiges Zeichen empfangen"), 3 + 99 + 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A reply whose 'N' follows the 'M' has no positions: stored as a file of no positions is loaded,
// so that the angle table opens on its empty page.
TEST_F(BlockTransferTest, TableReplyOfNoPositionsIsStoredAsAFileOfNoPositionsLoads) {
  const std::string reply = ControllerReply(kVersion, TableRecord(0));
  // With no entries the 'N' comes straight after the 'M', at index 15 of the reply.
  ASSERT_EQ(reply.substr(14, 2), "MN");
  ScriptedController controller('T', reply);
  UseController(controller);
  const auto screen = ScreenAtNextKey();

  ASSERT_EQ(BlockReceive(BlockKind::Table), 1);
  ExpectConfirmation(*screen, CP437("Daten korrekt empfangen !"));
  const ParameterBlocks received = Blocks();
  EXPECT_EQ(received.table.position_count, 0);
  // Cleared first, so that what is compared below comes from the file alone and not from the
  // transfer before it.
  Blocks() = ParameterBlocks{};
  // The result holds an error when storing fails, so false means stored.
  ASSERT_FALSE(StoreParameterFile(BlockKind::Table, controller::EncodeTableFile(received.table, received.angle_table)));
  EXPECT_EQ(Blocks().table, received.table);
  EXPECT_EQ(Blocks().angle_table, received.angle_table);
  // The prepared count has to match too: it is part of the state in which the two ways could
  // differ without a difference in the table itself.
  EXPECT_EQ(Blocks().prepared_count, received.prepared_count);
}

// The screens show every choice value but '0' as the second choice; F5 then sends it as shown.
TEST_F(BlockTransferTest, ReceivedTwoWayFieldsAreStoredAsShownAndSentSo) {
  std::string record = TableRecord(1);
  // Eight name characters and the 'M' make 9, and the single entry takes 6 more.
  const std::size_t tail = 9 + 6;  // the 'N'
  // Offsets from the 'N' to the five two-way fields, each given a digit other than 0 and 1. The
  // places left out are the width at 4, the count at 6 to 8 and the turns at 9 and 10. The check
  // byte is worked out afterwards, so the record still passes.
  for (const auto& [offset, value] : {std::pair{1, '7'}, {2, '9'}, {3, '5'}, {5, '3'}, {11, '2'}})
    record[tail + offset] = value;
  ScriptedController controller('T', ControllerReply(kVersion, record));
  UseController(controller);
  ScreenAtNextKey();
  ASSERT_EQ(BlockReceive(BlockKind::Table), 1);
  const protocol::TableBlock& table = Blocks().table;
  EXPECT_EQ(std::vector({table.count_direction, table.distribution, table.table_type, table.start_mode,
                         table.travel_to_centre}),
            std::vector({1, 1, 1, 1, 1}));

  ScriptedController receiver;
  UseController(receiver);
  ScreenAtNextKey();
  ASSERT_EQ(BlockSend(BlockKind::Table), 1);
  // Leaves out the address and the command letter, and cuts off the check byte and EOT.
  const std::string sent = receiver.received_text().substr(2, record.size());
  // After the 'N': direction, distribution, type, width 3, start mode, count, turns - 1, travel.
  EXPECT_EQ(sent.substr(tail, 12), "N11131001021");
}

TEST_F(BlockTransferTest, NoControllerGivesNoValidAnswerAfterTheFirstTimeOut) {
  ScriptedController controller('S', ControllerReply(kVersion, SwitchPointRecord()));
  // Silence at index 0 comes before everything else the controller could do, so its good reply is
  // never used.
  controller.AnswerAt(0, std::nullopt);
  UseController(controller);
  const auto screen = ScreenAtNextKey();
  const std::uint64_t start = clock.MonotonicMs();

  EXPECT_EQ(BlockReceive(BlockKind::SwitchPoints), 0);
  ExpectErrorBox(*screen, CP437("Keine gültige Anwort"));
  EXPECT_EQ(controller.received_text(), "c");
  // 37 clock ticks at 18.2065 a second are about 2032 ms; the margin of 60 ms is a little more
  // than one tick. A second attempt would double the time and fail here.
  EXPECT_NEAR(static_cast<double>(clock.MonotonicMs() - start), 37 / 18.2065 * 1000, 60.0);
}

// --- a line that goes away ----------------------------------------------------------------------

constexpr std::string_view kGone = "/dev/ttyUSB0 is gone: the device hung up";

// A place in the exchange where the line goes away. In a send, `after` is the index in the block
// sent. In a receive, the three opening bytes come first, so 3 + i is the echo of reply character
// i: 3 + 80 lies after the 'N' at 75, and 3 + 43 is the PC's check byte for a switch point reply.
struct LineCut {
  const char* name;
  BlockKind kind;
  bool receive;
  std::size_t after;  // the PC's byte (from the address character) after which the line is gone
};

void PrintTo(const LineCut& cut, std::ostream* os) { *os << cut.name; }

class LineCuts : public BlockTransferTest, public ::testing::WithParamInterface<LineCut> {};

// An adapter pulled out in the middle of a transfer: whatever step it was, the box says so at once,
// nothing more goes out and nothing is stored.
TEST_P(LineCuts, EndTheTransferAtOnceWithWhyTheLineIsGone) {
  const LineCut& cut = GetParam();
  const std::string record = cut.kind == BlockKind::Table ? TableRecord(10) : SwitchPointRecord();
  // The same rows serve both directions: a receive needs the request letter and a reply, while a
  // send needs only a controller that echoes.
  ScriptedController controller =
      cut.receive ? ScriptedController(protocol::SendLetter(cut.kind), ControllerReply(kVersion, record))
                  : ScriptedController();
  // The action runs when the byte arrives and before it is answered, so the PC finds the line gone
  // while it waits for that very answer.
  controller.OnByte([&](std::size_t index) {
    if (index == cut.after) port.set_gone(std::string(kGone));
  });
  UseController(controller);
  const ParameterBlocks before = Blocks();
  const auto screen = ScreenAtNextKey();
  std::uint64_t boxed_ms = 0;
  terminal.PushAction([&] { boxed_ms = clock.MonotonicMs(); });
  const std::uint64_t start = clock.MonotonicMs();

  EXPECT_EQ(cut.receive ? BlockReceive(cut.kind) : BlockSend(cut.kind), 0);
  ExpectErrorBox(*screen, kGone);
  // The byte that set off the cut was still sent, hence one more than its index; nothing may
  // follow it, not even a check byte or EOT.
  EXPECT_EQ(controller.received().size(), cut.after + 1) << "the PC went on after the line was gone";
  // 55 ms is one clock tick, while a time-out takes about 2000 ms, so the loss must be noticed
  // without waiting for an answer.
  EXPECT_LT(boxed_ms - start, 55u) << "a time-out was waited out";
  EXPECT_EQ(Blocks(), before);
  EXPECT_FALSE(port.IsOpen()) << "the device is released";
}

// Receive: the PC sends 'c', the request, the command letter, then one echo per reply character.
INSTANTIATE_TEST_SUITE_P(
    Steps, LineCuts,
    ::testing::Values(LineCut{"AtTheAddress", BlockKind::SwitchPoints, false, 0},
                      LineCut{"SendInTheRecord", BlockKind::SwitchPoints, false, 20},
                      LineCut{"TableReceiveAtTheReplysSecondByte", BlockKind::Table, true, 3},
                      LineCut{"TableReceiveAfterTheN", BlockKind::Table, true, 3 + 80},
                      LineCut{"ReceiveBeforeTheEot", BlockKind::SwitchPoints, true, 3 + 43}),
    [](const auto& info) { return std::string(info.param.name); });

// The next transfer after the line went opens the device again: still unplugged, it says why at
// once; plugged back in, it works.
TEST_F(BlockTransferTest, TheNextTransferOpensTheDeviceAgain) {
  ScriptedController controller;
  UseController(controller);
  port.set_gone(std::string(kGone));
  const std::string still_missing = "cannot open /dev/ttyUSB0: no such device";
  // The transfer tries to open the device again by itself, and the box shows this newer reason
  // instead of the one for which the line went.
  port.set_open_failure(still_missing);
  const auto missing_screen = ScreenAtNextKey();
  EXPECT_EQ(BlockSend(BlockKind::SwitchPoints), 0);
  ExpectErrorBox(*missing_screen, still_missing);
  // The controller is still on the line, so a zero count shows that nothing was sent without an
  // open device.
  EXPECT_EQ(controller.received().size(), 0u);

  port.set_open_failure({});
  const auto back_screen = ScreenAtNextKey();
  EXPECT_EQ(BlockSend(BlockKind::SwitchPoints), 1);
  ExpectConfirmation(*back_screen, CP437("Daten korrekt übertragen !"));
  // The fixture's opening and the one after the device came back; the failed attempt in between is
  // not counted.
  EXPECT_EQ(port.open_count(), 2);
  EXPECT_TRUE(terminal.ScriptDone());
}

// A long device name and its reason take the row above the message row; what needs a third row
// takes the title's.
TEST_F(BlockTransferTest, AReasonTooLongForItsRowTakesTheRowsAbove) {
  struct Case {
    std::string why;
    int first_row;  // of the interior; the title stands in row 1 unless the reason needs it
    std::vector<std::string> lines;
  };
  // The text is broken at blanks and grows upwards: its last line always stands in interior row 3.
  // Two lines fill rows 2 and 3, and three lines fill rows 1 to 3, where row 1 otherwise holds the
  // title.
  const std::vector<Case> cases{
      {"/dev/serial/by-id/usb-FTDI_FT232R_A502-if00 is gone: the device hung up",
       2,
       {"/dev/serial/by-id/usb-FTDI_FT232R_A502-if00", "is gone: the device hung up"}},
      {"cannot open /dev/ttyUSB0: permission denied; the user needs to be in the group dialout that owns "
       "the device",
       1,
       {"cannot open /dev/ttyUSB0: permission denied;", "the user needs to be in the group dialout",
        "that owns the device"}}};
  const std::string_view title = kTransferTexts().error_title;
  for (const Case& c : cases) {
    port.set_open_failure(c.why);
    // The fixture has already opened the port; opening it again with the failure set leaves the
    // tool with a port it could not have, and with this reason for it.
    OpenToolPort();
    const auto screen = ScreenAtNextKey();
    EXPECT_EQ(BlockSend(BlockKind::SwitchPoints), 0);
    ASSERT_EQ(screen->size(), 25u);
    // Compares two truth values: the title must be there when the reason starts in row 2 and must
    // be gone when it starts in row 1.
    EXPECT_EQ(At(*screen, kErrorInteriorX + 7, kErrorInteriorY + 1, title.size()) == title, c.first_row == 2)
        << c.why;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      const std::string& line = c.lines[i];
      // Every line is centred by itself, as a short message is: 43 characters start at 26 + 25 -
      // 21 = 30.
      const int col = kErrorInteriorX + 25 - static_cast<int>(line.size()) / 2;
      EXPECT_EQ(At(*screen, col, kErrorInteriorY + c.first_row + static_cast<int>(i), line.size()), line)
          << c.why;
    }
  }
}

// --- the texts of both languages ----------------------------------------------------------------

struct MessageCase {
  // An outcome with its text in both languages. The direction matters for Ok, whose German text
  // tells sent from received; each failure is listed with one direction only.
  controller::TransferResult result;
  controller::TransferDirection direction;
  std::string_view german, english;
};

TEST_F(BlockTransferTest, EveryOutcomeHasItsMessageInBothLanguages) {
  using R = controller::TransferResult;
  constexpr auto kSend = controller::TransferDirection::Send;
  constexpr auto kReceive = controller::TransferDirection::Receive;
  const std::vector<MessageCase> cases{
      {R::Ok, kSend, CP437("Daten korrekt übertragen !"), " Data Transmission OK "},
      {R::Ok, kReceive, CP437("Daten korrekt empfangen !"), " Data Transmission OK "},
      {R::NoValidAnswer, kSend, CP437("Keine gültige Anwort"), " No valid answer "},
      {R::NoValidValues, kReceive, CP437("Keine gültigen Werte gespeichert"), " No valid data stored"},
      {R::BadEcho, kSend, "Fehlerhaftes Echo oder Time Out", " No valid echo or timeout"},
      {R::BadBcc, kReceive, CP437("Echo oder BCC-Byte ungültig"), " No valid echo or BCC-Byte"},
      {R::BadEnd, kSend, "Ende-Kennung fehlerhaft", " No valid end-sign "},
      {R::TimeOut, kReceive, "Time Out", " Timeout "},
      {R::InvalidCharacter, kReceive, CP437("Ungültiges Zeichen empfangen"), " Sign not valid "},
      {R::WrongCount, kReceive, "Falsche Anzahl empfangener Zeichen", " Uncorrect number of signs"}};
  // The language is read at each call, so switching it between two calls is enough to get the
  // other text.
  for (const MessageCase& c : cases) {
    UseLanguage('d');
    EXPECT_EQ(TransferMessage(c.result, c.direction), c.german);
    UseLanguage('e');
    EXPECT_EQ(TransferMessage(c.result, c.direction), c.english);
  }
}

// Every cell of the windows a transfer shows: its progress, the confirmation and the error box, in
// both languages.
TEST_F(BlockTransferTest, TheWindowsOfATransferAreTheirGoldenScreens) {
  for (const char language : {'d', 'e'}) {
    UseLanguage(language);
    const std::string name = testing::GoldenCase(profile(), language);
    ScriptedController controller;
    UseController(controller);
    controller.OnByte([&](std::size_t index) {
      // The progress window is up by the time the first byte goes out, and the first byte is the
      // one place every transfer reaches; later bytes would only repeat the comparison.
      if (index == 0) testing::ExpectScreenMatchesGolden(terminal, "transfer_progress_" + name);
    });
    // Pushed before the key, so the confirmation is compared while it is still open.
    terminal.PushAction([&] { testing::ExpectScreenMatchesGolden(terminal, "transfer_sent_" + name); });
    terminal.PushKey(' ');
    EXPECT_EQ(BlockSend(BlockKind::SwitchPoints), 1);

    // Echoes the address and answers the request letter with 'x'. The PC refuses that at once, so
    // the empty reply is never read.
    ScriptedController refusing('x', "");
    UseController(refusing);
    terminal.PushAction([&] { testing::ExpectScreenMatchesGolden(terminal, "transfer_error_" + name); });
    terminal.PushKey(' ');
    EXPECT_EQ(BlockReceive(BlockKind::Table), 0);
    EXPECT_TRUE(terminal.ScriptDone());
  }
}

TEST_F(BlockTransferTest, EnglishWindowsShowTheEnglishTexts) {
  UseLanguage('e');
  ScriptedController controller;
  UseController(controller);
  // Outside a message there is no wait for a key to hook into, so the progress window is read from
  // the controller's side of the line.
  controller.OnByte([this](std::size_t index) {
    if (index != 0) return;
    EXPECT_EQ(Text(kTransferInteriorX + 1, kTransferInteriorY + 3, 36),
              " Data transmission,please wait...   ");
    // The window's title stands in its frame, one row above the interior that starts at row 6.
    EXPECT_NE(RowText(5).find(" Send Data "), std::string::npos);
  });
  const auto confirmation = ScreenAtNextKey();
  EXPECT_EQ(BlockSend(BlockKind::SwitchPoints), 1);
  ExpectConfirmation(*confirmation, " Data Transmission OK ");

  ScriptedController refusing('x', "");
  UseController(refusing);
  const auto error = ScreenAtNextKey();
  EXPECT_EQ(BlockReceive(BlockKind::Table), 0);
  ExpectErrorBox(*error, " No valid data stored");
  // The title is translated as well; ExpectErrorBox compares with whatever the text table gives,
  // so the English wording is checked here once by its letters.
  EXPECT_EQ(At(*error, kErrorInteriorX + 7, kErrorInteriorY + 1, 11), " E R R O R ");
}

}  // namespace
}  // namespace tool

// --- against the simulated controller -----------------------------------------------------------

namespace tool {
namespace {

// Puts the simulated controller on the line in place of a scripted one. It keeps what it receives,
// so a block can be sent and then asked for again.
class EngineTransferTest : public BlockTransferTest {
 protected:
  // engine_ belongs to this class and is destroyed before the base class's port, so the port must
  // let go of it first or it would keep a pointer to a dead engine.
  ~EngineTransferTest() override { port.set_peer(nullptr); }

  sim::Engine& StartEngine(std::vector<sim::Fault> faults = {}, bool blank = false) {
    sim::Options options;
    options.blank = blank;
    options.faults = std::move(faults);
    engine_ = std::make_unique<sim::Engine>(options);
    // Done on every start: a new engine takes the place of the old one, whose address the port
    // would otherwise still hold.
    port.set_peer(engine_.get());
    return *engine_;
  }

  // Gives the key that the transfer's closing message waits for; 1 when the transfer worked.
  int Transfer(bool send, BlockKind kind) {
    terminal.PushAction([] {});  // the key comes once the closing message waits
    terminal.PushKey(' ');
    // Only pushes one key, so it serves a transfer that shows exactly one closing message, good or
    // bad.
    return send ? BlockSend(kind) : BlockReceive(kind);
  }

 private:
  std::unique_ptr<sim::Engine> engine_;
};

TEST_F(EngineTransferTest, EveryBlockGoesToTheControllerAndComesBackTheSame) {
  sim::Engine& engine = StartEngine();
  Blocks().ramp = protocol::RampBlock{800, 200, 60, 1, 30, 0, 5};
  Blocks().kv_factor = 8;
  Blocks().switch_points.points[2] = {1, 77};
  Blocks().table.position_count = 24;
  Blocks().table.turn_count = 2;
  file_name(BlockKind::Ramp) = "R1.RPM";
  file_name(BlockKind::SwitchPoints) = "SWITCH.SPM";
  file_name(BlockKind::Table) = "TABLE24.TBM";
  for (const BlockKind kind : protocol::kAllBlockKinds) ASSERT_EQ(Transfer(true, kind), 1);
  // Looks into the simulated controller before reading back, so that a fault in sending cannot be
  // hidden by a matching one in receiving.
  ASSERT_TRUE(engine.model().switch_points());
  EXPECT_EQ(engine.model().switch_points()->block, Blocks().switch_points);
  ASSERT_TRUE(engine.model().table());
  EXPECT_EQ(engine.model().table()->block.position_count, 24);

  // Taken after the sends, because sending the table also fills the angle table that is compared
  // below.
  const ParameterBlocks sent = Blocks();
  // Everything is wiped, names included; whatever matches afterwards must have come over the line.
  Blocks() = ParameterBlocks{};
  for (const BlockKind kind : protocol::kAllBlockKinds) ASSERT_EQ(Transfer(false, kind), 1);
  EXPECT_EQ(device_version(), "SIM4.0");
  EXPECT_EQ(Blocks().ramp, sent.ramp);
  EXPECT_EQ(Blocks().kv_factor, 8);
  EXPECT_EQ(Blocks().switch_points, sent.switch_points);
  EXPECT_EQ(Blocks().table, sent.table);
  EXPECT_TRUE(
      std::equal(sent.angle_table.begin(), sent.angle_table.begin() + 24, Blocks().angle_table.begin()));
  // The names come back whole because each fits the eight characters of the record, and the
  // receive puts the extension back.
  EXPECT_EQ(Blocks().file_names, sent.file_names);
}

// The controller answers the address but holds no block, so the message is the one for missing
// values and not the one for a missing controller.
TEST_F(EngineTransferTest, ABlankControllerHasNoValidValues) {
  StartEngine({}, true);
  const ParameterBlocks before = Blocks();
  const auto screen = ScreenAtNextKey();
  EXPECT_EQ(BlockReceive(BlockKind::SwitchPoints), 0);
  ExpectErrorBox(*screen, CP437("Keine gültigen Werte gespeichert"));
  EXPECT_EQ(Blocks(), before);
}

// A fault the engine plays once, the direction and block it meets, and the message it must lead
// to.
struct EngineFault {
  const char* name;
  sim::Fault fault;
  bool send;
  BlockKind kind;
  std::string_view message;
};

void PrintTo(const EngineFault& fault, std::ostream* os) { *os << fault.name; }

class EngineFaults : public EngineTransferTest, public ::testing::WithParamInterface<EngineFault> {};

// Checks more than the message: after a broken exchange neither side may be left waiting in the
// middle of it, so the same transfer must succeed on the second try.
TEST_P(EngineFaults, ShowTheirMessageAndTheNextTransferWorksAgain) {
  const EngineFault& c = GetParam();
  StartEngine({c.fault});
  const ParameterBlocks before = Blocks();
  const auto screen = ScreenAtNextKey();

  EXPECT_EQ(c.send ? BlockSend(c.kind) : BlockReceive(c.kind), 0);
  ExpectErrorBox(*screen, c.message);
  // Only for a receive: sending the table prepares the angle table in the working copy, even when
  // the controller never answers.
  if (!c.send) {
    EXPECT_EQ(Blocks(), before) << "a failed receive changed the working copy";
  }
  clock.AdvanceMs(5000);  // the controller gives up on the broken exchange
  EXPECT_EQ(Transfer(c.send, c.kind), 1) << "the fault was not used up";
}

// For WrongEcho the number is the index of the PC's byte: 0 spoils the address, 1 the answer to
// the request, 10 a record character, and each gives its own message. The delay of 2500 ms lies
// beyond the time-out of about 2032 ms, so a late answer counts as none.
INSTANTIATE_TEST_SUITE_P(SimulatedFaults, EngineFaults,
                         ::testing::Values(EngineFault{"NoAnswerToASend",
                                                       {sim::FaultKind::NoAnswer},
                                                       true,
                                                       BlockKind::Table,
                                                       CP437("Keine gültige Anwort")},
                                           EngineFault{"NoAnswerToARequest",
                                                       {sim::FaultKind::NoAnswer},
                                                       false,
                                                       BlockKind::Ramp,
                                                       CP437("Keine gültige Anwort")},
                                           EngineFault{"WrongAddressEcho",
                                                       {sim::FaultKind::WrongEcho, 0},
                                                       true,
                                                       BlockKind::SwitchPoints,
                                                       CP437("Keine gültige Anwort")},
                                           EngineFault{"WrongLaterEcho",
                                                       {sim::FaultKind::WrongEcho, 10},
                                                       true,
                                                       BlockKind::SwitchPoints,
                                                       "Fehlerhaftes Echo oder Time Out"},
                                           EngineFault{"WrongAnswerToTheRequest",
                                                       {sim::FaultKind::WrongEcho, 1},
                                                       false,
                                                       BlockKind::SwitchPoints,
                                                       CP437("Keine gültigen Werte gespeichert")},
                                           EngineFault{"WrongBccOnSend",
                                                       {sim::FaultKind::WrongBcc},
                                                       true,
                                                       BlockKind::Ramp,
                                                       CP437("Echo oder BCC-Byte ungültig")},
                                           EngineFault{"WrongBccOnReceive",
                                                       {sim::FaultKind::WrongBcc},
                                                       false,
                                                       BlockKind::Table,
                                                       CP437("Echo oder BCC-Byte ungültig")},
                                           EngineFault{"MissingEotOnSend",
                                                       {sim::FaultKind::MissingEot},
                                                       true,
                                                       BlockKind::SwitchPoints,
                                                       "Ende-Kennung fehlerhaft"},
                                           EngineFault{"MissingEotOnReceive",
                                                       {sim::FaultKind::MissingEot},
                                                       false,
                                                       BlockKind::Ramp,
                                                       "Ende-Kennung fehlerhaft"},
                                           EngineFault{"BlockInvalid",
                                                       {sim::FaultKind::BlockInvalid},
                                                       false,
                                                       BlockKind::Table,
                                                       CP437("Keine gültigen Werte gespeichert")},
                                           EngineFault{"RampEndSignAtIndex40",
                                                       {sim::FaultKind::EarlyEnd, 40},
                                                       false,
                                                       BlockKind::Ramp,
                                                       "Falsche Anzahl empfangener Zeichen"},
                                           EngineFault{"AnswersLaterThanTheTimeOut",
                                                       {sim::FaultKind::Delay, 2500},
                                                       true,
                                                       BlockKind::SwitchPoints,
                                                       CP437("Keine gültige Anwort")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTransferTest, SlowAnswersWithinTheTimeOutStillWork) {
  // 1500 ms stays under the time-out of about 2032 ms. The time-out holds for each single answer
  // and not for the whole block, so a transfer may take far longer than that in all.
  StartEngine({{sim::FaultKind::Delay, 1500, true}});
  EXPECT_EQ(Transfer(true, BlockKind::SwitchPoints), 1);
  EXPECT_EQ(Transfer(false, BlockKind::SwitchPoints), 1);
}

}  // namespace
}  // namespace tool
