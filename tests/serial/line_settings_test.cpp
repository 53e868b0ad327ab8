/*
 * Checks how the raw integers of an open call become the settings a serial line is opened with. A
 * table of cases runs the mapping function alone, without a session or a port; its rows vary
 * around 9600 baud, even parity, 8 data bits and 1 stop bit. A separate test maps the port number,
 * and the last one opens through the driver on a loopback port to show that the mapped values
 * reach the device, not the raw ones.
 */
#include "serial/line_settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "uart_fixture.h"

namespace {

using platform::Parity;

// The inputs are plain ints, as an open call takes them: the parity is a character code and may be
// 0, which is no letter.
struct SettingsCase {
  int baud, parity, data_bits, stop_bits;
  platform::LineSettings expected;
};

// The open arguments, the parity as its letter where it is one: "Baud300ParityEData8Stop1".
std::string ArgumentsName(const SettingsCase& c) {
  // The result becomes part of a test name, where GoogleTest takes only letters, digits and
  // underscores, so any other code is written as a number: parity 0 gives
  // Baud9600ParityCode0Data8Stop1.
  const bool letter = std::isalnum(c.parity) != 0;
  return "Baud" + std::to_string(c.baud) + "Parity" +
         (letter ? std::string(1, static_cast<char>(c.parity)) : "Code" + std::to_string(c.parity)) + "Data" +
         std::to_string(c.data_bits) + "Stop" + std::to_string(c.stop_bits);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << ArgumentsName(c); }

class LineSettingsTable : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(LineSettingsTable, MapsTheOpenArguments) {
  const SettingsCase& c = GetParam();
  const platform::LineSettings got = serial::UartLineSettings(c.baud, c.parity, c.data_bits, c.stop_bits);
  EXPECT_EQ(got.baud, c.expected.baud);
  EXPECT_EQ(got.parity, c.expected.parity);
  EXPECT_EQ(got.data_bits, c.expected.data_bits);
  EXPECT_EQ(got.stop_bits, c.expected.stop_bits);
}

// Two rows with the same four inputs would get the same name, which GoogleTest refuses.
INSTANTIATE_TEST_SUITE_P(
    Arguments, LineSettingsTable,
    ::testing::Values(
        // The tool's own setting.
        SettingsCase{9600, 'e', 8, 1, {9600, Parity::Even, 8, 1}},
        // Every supported rate as given; anything else falls back to 9600.
        SettingsCase{300, 'E', 8, 1, {300, Parity::Even, 8, 1}},
        SettingsCase{600, 'E', 8, 1, {600, Parity::Even, 8, 1}},
        SettingsCase{1200, 'E', 8, 1, {1200, Parity::Even, 8, 1}},
        SettingsCase{2400, 'E', 8, 1, {2400, Parity::Even, 8, 1}},
        SettingsCase{4800, 'E', 8, 1, {4800, Parity::Even, 8, 1}},
        SettingsCase{19200, 'E', 8, 1, {19200, Parity::Even, 8, 1}},
        SettingsCase{110, 'E', 8, 1, {9600, Parity::Even, 8, 1}},
        SettingsCase{38400, 'E', 8, 1, {9600, Parity::Even, 8, 1}},
        SettingsCase{0, 'E', 8, 1, {9600, Parity::Even, 8, 1}},
        // Parity: E/e even, N/n none, any other character odd.
        SettingsCase{9600, 'N', 8, 1, {9600, Parity::None, 8, 1}},
        SettingsCase{9600, 'n', 8, 1, {9600, Parity::None, 8, 1}},
        SettingsCase{9600, 'O', 8, 1, {9600, Parity::Odd, 8, 1}},
        SettingsCase{9600, 'x', 8, 1, {9600, Parity::Odd, 8, 1}},
        SettingsCase{9600, 0, 8, 1, {9600, Parity::Odd, 8, 1}},
        // Data bits 5, 6, 7 as given, else 8.
        SettingsCase{9600, 'e', 5, 1, {9600, Parity::Even, 5, 1}},
        SettingsCase{9600, 'e', 6, 1, {9600, Parity::Even, 6, 1}},
        SettingsCase{9600, 'e', 7, 1, {9600, Parity::Even, 7, 1}},
        SettingsCase{9600, 'e', 4, 1, {9600, Parity::Even, 8, 1}},
        SettingsCase{9600, 'e', 9, 1, {9600, Parity::Even, 8, 1}},
        // Stop bits 2, else 1.
        SettingsCase{9600, 'e', 8, 2, {9600, Parity::Even, 8, 2}},
        SettingsCase{9600, 'e', 8, 0, {9600, Parity::Even, 8, 1}},
        SettingsCase{9600, 'e', 8, 3, {9600, Parity::Even, 8, 1}}),
    [](const auto& info) { return ArgumentsName(info.param); });

TEST(UartPortNumber, TwoIsComTwoAndAnythingElseComOne) {
  EXPECT_EQ(serial::UartPortNumber(2), 2);
  for (int port : {1, 0, 3, -2, 12}) EXPECT_EQ(serial::UartPortNumber(port), 1) << port;
}

// 110 baud and 'x' must arrive as 9600 and odd, while 7 and 2 pass unchanged. The second open
// differs in port, rate and parity, so values left over from the first would show.
TEST(UartOpenArguments, ReachTheDeviceMapped) {
  serial_test::UartRig rig;
  ASSERT_EQ(serial::UartOpen(2, 110, 'x', 7, 2), 1);
  EXPECT_EQ(rig.port.opened_port(), 2);
  EXPECT_EQ(rig.port.settings().baud, 9600);
  EXPECT_EQ(rig.port.settings().parity, Parity::Odd);
  EXPECT_EQ(rig.port.settings().data_bits, 7);
  EXPECT_EQ(rig.port.settings().stop_bits, 2);
  serial::UartClose();
  ASSERT_EQ(serial::UartOpen(0, 19200, 'N', 8, 1), 1);
  EXPECT_EQ(rig.port.opened_port(), 1);
  EXPECT_EQ(rig.port.settings().baud, 19200);
  EXPECT_EQ(rig.port.settings().parity, Parity::None);
}

}  // namespace
