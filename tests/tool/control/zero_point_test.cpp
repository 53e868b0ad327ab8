// The zero-point screen: its frame and texts, the exchange against the simulator's engine and a
// scripted controller, and what stays on the screen after each outcome.
#include "tool/control/zero_point.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/tool/control/control_fixture.h"
#include "tests/tool/screen_golden.h"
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
  // The screen without a file label, and the dialog's answer in its frame.
  Then([&] {
    testing::ExpectScreenMatchesGolden(terminal, "zero_point_" + testing::GoldenCase(profile(), 'd'));
  });
  Type({'x', KEY_ENTER});
  Then([&] {
    testing::ExpectScreenMatchesGolden(terminal, "zero_point_taken_" + testing::GoldenCase(profile(), 'd'));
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
