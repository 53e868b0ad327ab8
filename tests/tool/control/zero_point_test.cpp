// The zero-point screen: its frame and texts, the exchange against the simulator's engine and a
// scripted controller, and what stays on the screen after each outcome.
#include "tool/control/zero_point.h"

#include <gtest/gtest.h>

#include <string>

#include "base/cp437.h"
#include "tests/tool/control/control_fixture.h"
#include "textkit/window.h"

namespace tool {
namespace {

using namespace platform::keys;
using testing::Bytes;

// The dialog's message row, absolute (dialog at row 8, its interior one row lower).
constexpr int kDialogRow = 12;

class ZeroPointTest : public testing::ControlModelFixture {
 protected:
  std::uint8_t Address() const { return static_cast<std::uint8_t>(profile().address_char); }
  bool ScreenShown() const { return RowText(2).find("N U L L P U N K T") != std::string::npos; }
};

TEST_P(ZeroPointTest, EnterTakesTheShaftAsZeroAndLeaves) {
  sim::Engine& sim = StartEngine();
  sim.model().set_shaft(1234);
  Then([&] {
    EXPECT_EQ(At(21, 0, 36), CP437(" N U L L P U N K T  -  J U S T A G E"));
    EXPECT_EQ(At(18, 8, 40), CP437("      Bitte neuen Nullpunkt an Welle    "));
    EXPECT_EQ(At(18, 9, 30), CP437("                 festlegen ..."));
    EXPECT_EQ(At(18, 12, 41), CP437(" Enter: Übernahme Nullpunkt  ESC: Abbruch"));
    EXPECT_EQ(At(0, 19, 78), std::string(78, '\xC4'));
    EXPECT_EQ(At(0, 20, 70), std::string(59, ' ') + "SW-Version:") << "no file label";
    EXPECT_EQ(AttrIn(0, 20), Tool().colours.col_status);
  });
  Type({'x', KEY_ENTER});
  Then([&] {
    EXPECT_EQ(Text(21, 8, 20), CP437("Nullpunkt übernehmen")) << "top left in the frame";
    EXPECT_EQ(Text(20 + 8, kDialogRow, 26), CP437("Neuer Nullpunkt übernommen"));
    EXPECT_EQ(AttrAt(20, kDialogRow), Tool().colours.col_transfer_text);
  });
  Type({'x'});
  textkit::Fenster* const before = textkit::WinAktiv();
  ZeroPointRun();
  EXPECT_EQ(textkit::WinAktiv(), before) << "the screen is removed";
  EXPECT_FALSE(ScreenShown());
  EXPECT_EQ(Sent(), (Bytes{Address(), 'G', 'H'}));
  EXPECT_EQ(sim.model().relative_position(), 0);
}

TEST_P(ZeroPointTest, WrongEchoOfGStopsTheExchangeAndTheScreenStays) {
  testing::ScriptedControlPeer& peer = StartScripted();
  peer.AnswerAt(0, {Address()});
  peer.AnswerAt(1, {'X'});
  UseLanguage('e');
  Type({KEY_ENTER});
  Then([&] {
    EXPECT_EQ(Text(20, kDialogRow, 39),
              std::string(4, ' ') + "no valid echo or timeout" + std::string(11, ' '));
  });
  Type({'x'});
  Then([&] {
    EXPECT_TRUE(RowText(2).find("Z E R O  P O I N T") != std::string::npos) << RowText(2);
    EXPECT_EQ(RowText(kDialogRow).find("echo"), std::string::npos) << "the dialog is gone";
  });
  Type({KEY_ESC});
  ZeroPointRun();
  EXPECT_EQ(Sent(), (Bytes{Address(), 'G'}));
}

TEST_P(ZeroPointTest, SilentControllerShowsNoConnectionAndTheScreenStays) {
  Type({KEY_ENTER});
  Then([&] { EXPECT_EQ(Text(20 + 10, kDialogRow, 16), "Keine Verbindung"); });
  Type({'x'});
  Then([&] { EXPECT_TRUE(ScreenShown()); });
  Type({KEY_ESC});
  ZeroPointRun();
  EXPECT_FALSE(ScreenShown());
  EXPECT_EQ(Sent(), (Bytes{Address()}));
}

// The line goes after the address's echo: the dialog says why, over two rows for a long name.
TEST_P(ZeroPointTest, ALineThatGoesShowsWhyInTheDialogAndTheScreenStays) {
  const std::string gone = "/dev/serial/by-id/usb-FTDI-if00 is gone: the device hung up";
  testing::ScriptedControlPeer& peer = StartScripted();
  peer.AnswerAt(0, {Address()});
  line.OnSent([&](std::uint8_t byte) {
    if (byte == 'G') port.set_gone(gone);
  });
  Type({KEY_ENTER});
  Then([&] {
    EXPECT_EQ(Text(20, kDialogRow, 39), "   /dev/serial/by-id/usb-FTDI-if00 is  ");
    EXPECT_EQ(Text(20, kDialogRow + 1, 39), "        gone: the device hung up       ");
  });
  Type({'x'});
  Then([&] { EXPECT_TRUE(ScreenShown()); });
  Type({KEY_ESC});
  ZeroPointRun();
  EXPECT_EQ(Sent(), (Bytes{Address(), 'G'}));
}

TEST_P(ZeroPointTest, EscSendsNothing) {
  StartEngine();
  Type({KEY_F1, KEY_ESC});
  ZeroPointRun();
  EXPECT_EQ(Sent(), Bytes{});
  EXPECT_FALSE(ScreenShown());
}

INSTANTIATE_TEST_SUITE_P(Models, ZeroPointTest, testing::kBothModels, testing::ModelName);

}  // namespace
}  // namespace tool
