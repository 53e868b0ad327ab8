#pragma once
// A fresh tool for each test: memory terminal, fake clock, kit session, a UART session on a
// loopback port, and a tool session for the model under test (colour mode, German, COM1), so that
// no block, setting or screen of one test is left for the next.
//
//   class MyTest : public tool::testing::ToolFixture {};                  // QTAM build
//   class MyBothTest : public tool::testing::ToolModelFixture {};         // TEST_P over both builds
//   INSTANTIATE_TEST_SUITE_P(Models, MyBothTest, tool::testing::kBothModels, tool::testing::ModelName);
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/testing/fake_clock.h"
#include "platform/testing/loopback_serial_port.h"
#include "platform/testing/memory_terminal.h"
#include "serial/uart.h"
#include "textkit/kit.h"
#include "tool/colours.h"
#include "tool/config.h"
#include "tool/profile.h"
#include "tool/session.h"

namespace tool::testing {

// Puts the active session's settings, profile and colours back to a known start for one build.
inline void ResetTool(const BuildProfile& profile, char language = 'd', int colour_mode = kColourMode) {
  Tool() = ToolContext{};
  Tool().profile = &profile;
  Tool().config.language = language;
  Tool().config.colour_mode = colour_mode;
  Tool().colours = ColourRolesFor(colour_mode);
}

class ToolFixtureBase {
 protected:
  explicit ToolFixtureBase(const BuildProfile& profile) : session_(profile) { ResetTool(profile); }

  // Switches language or colour mode for the rest of the test.
  void UseLanguage(char language) { Tool().config.language = language; }
  void UseColourMode(int mode) {
    Tool().config.colour_mode = mode;
    Tool().colours = ColourRolesFor(mode);
  }
  const BuildProfile& profile() const { return *Tool().profile; }

  // Screen read-back (CP437 bytes of the shown page).
  std::string RowText(int row) const { return terminal.Row(row); }
  std::string Text(int col, int row, int len) const { return terminal.Text(col, row, len); }
  std::uint8_t CharAt(int col, int row) const { return terminal.CharAt(col, row); }
  std::uint8_t AttrAt(int col, int row) const { return terminal.AttrAt(col, row); }
  // The characters of all 25 rows.
  std::vector<std::string> Screen() const {
    std::vector<std::string> rows;
    for (int row = 0; row < 25; ++row) rows.push_back(RowText(row));
    return rows;
  }

  platform::MemoryTerminal terminal;
  platform::FakeClock clock;
  platform::LoopbackSerialPort port{nullptr, clock};  // tests give it a peer with port.set_peer

 private:
  textkit::KitSession kit_{terminal, clock};
  serial::UartSession uart_{port, clock, serial::kToolReceiveCapacity};
  ToolSession session_;  // its screens' windows go before the kit's session
};

// The QTAM build.
class ToolFixture : public ::testing::Test, public ToolFixtureBase {
 protected:
  ToolFixture() : ToolFixtureBase(kQtamProfile) {}
};

// Both builds: the test parameter is the build's profile.
class ToolModelFixture : public ::testing::TestWithParam<const BuildProfile*>, public ToolFixtureBase {
 protected:
  ToolModelFixture() : ToolFixtureBase(*GetParam()) {}
};

inline const auto kBothModels = ::testing::Values(&kQtamProfile, &kQtemProfile);
inline std::string ModelName(const ::testing::TestParamInfo<const BuildProfile*>& info) {
  return std::string(info.param->program_name);
}

}  // namespace tool::testing

namespace tool {

// A test parameter that is a build's profile prints as the build's name, not as an address. It
// lives beside BuildProfile's namespace, where GoogleTest looks for it.
inline void PrintTo(const BuildProfile* profile, std::ostream* os) { *os << profile->program_name; }

}  // namespace tool
