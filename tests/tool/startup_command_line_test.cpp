/*
 * Checks the text side of the start-up: how an argument list turns into settings, and what the
 * usage, version and unknown-option texts say. TakeLongOptions takes the long options out of the
 * list first; ApplyArguments then reads what is left by the one-letter rules, changes the list and
 * a ToolConfig in place, and returns the way the set-up goes on. The tests call these functions
 * directly, so no terminal or port takes part.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "tool/command_line.h"
#include "tool/usage.h"

namespace tool {
namespace {

// One row of the table: an argument list and what must come of it. Language, colour mode and port
// are compared only when `way` is CommandLine; in the other rows they are mere fillers.
struct ArgumentCase {
  std::vector<std::string> args;
  SetupWay way;
  char language;
  int colour_mode;
  int port;
};

// GoogleTest finds this by the argument's namespace and then shows a failing row as its argument
// list instead of raw bytes.
void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.args); }

class ArgumentRules : public ::testing::TestWithParam<ArgumentCase> {};

// The arguments themselves, joined by '_', with the characters a test name cannot hold spelled out:
// "e", "-help" gives e_Dashhelp.
std::string ArgumentsName(const ::testing::TestParamInfo<ArgumentCase>& info) {
  // An empty list would leave the name empty, and GoogleTest does not accept an empty parameter
  // name.
  if (info.param.args.empty()) return "NoArguments";
  std::string name;
  for (const std::string& arg : info.param.args) {
    if (!name.empty()) name += '_';
    for (char c : arg) {
      // The cast matters because std::isalnum is undefined for a negative char. Case is kept: "E",
      // "C", "2" gives E_C_2, and "x?y", "e" gives xQueryy_e.
      if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      else if (c == '?') name += "Query";
      else if (c == '/') name += "Slash";
      else if (c == '-') name += "Dash";
      else name += "X";
    }
  }
  return name;
}

TEST_P(ArgumentRules, GiveTheSettingsOrTheUsage) {
  // A copy, because ApplyArguments rewrites the list and the parameter is const.
  std::vector<std::string> args = GetParam().args;
  ToolConfig config;
  // Rows without a colour letter expect 1, so they pass only if ApplyArguments sets the colour
  // mode itself.
  config.colour_mode = 2;  // the command-line way starts from colour
  ASSERT_EQ(ApplyArguments(args, config), GetParam().way);
  if (GetParam().way != SetupWay::CommandLine) return;
  EXPECT_EQ(config.language, GetParam().language);
  EXPECT_EQ(config.colour_mode, GetParam().colour_mode);
  EXPECT_EQ(config.port, GetParam().port);
}

// Of two letters for one setting the later wins: "b", "c" ends at 1 and "c", "B" at 2. A help sign
// counts in the first two places only, even inside a longer word such as "x?y".
INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentRules,
    ::testing::Values(ArgumentCase{{}, SetupWay::Questions, 'd', 2, 1},
                      ArgumentCase{{"e"}, SetupWay::CommandLine, 'e', 1, 1},
                      ArgumentCase{{"E", "C", "2"}, SetupWay::CommandLine, 'e', 1, 2},
                      ArgumentCase{{"b", "c"}, SetupWay::CommandLine, 'd', 1, 1},
                      ArgumentCase{{"c", "B"}, SetupWay::CommandLine, 'd', 2, 1},
                      ArgumentCase{{"e", "1", "d"}, SetupWay::CommandLine, 'd', 1, 1},
                      ArgumentCase{{"2", "e", "b", "1"}, SetupWay::CommandLine, 'e', 2, 2},  // fourth not looked at
                      ArgumentCase{{"eb", "x", "12"}, SetupWay::CommandLine, 'd', 1, 1},     // whole strings only
                      ArgumentCase{{"H", "2"}, SetupWay::CommandLine, 'd', 1, 2},            // upper-case H is no help
                      ArgumentCase{{"d", "1", "?"}, SetupWay::CommandLine, 'd', 1, 1},       // third not tested
                      ArgumentCase{{"d", "b", "/h"}, SetupWay::CommandLine, 'd', 2, 1},
                      ArgumentCase{{"?"}, SetupWay::Usage, 'd', 1, 1},
                      ArgumentCase{{"/h"}, SetupWay::Usage, 'd', 1, 1},
                      ArgumentCase{{"e", "-help"}, SetupWay::Usage, 'd', 1, 1},
                      ArgumentCase{{"x?y", "e"}, SetupWay::Usage, 'd', 1, 1}),
    ArgumentsName);

// The fourth argument keeps its upper case, the same limit of three that leaves a fourth setting
// unread.
TEST(ArgumentRules, LowerCaseTheFirstThreeInPlace) {
  std::vector<std::string> args{"E", "Xy", "C", "B"};
  ToolConfig config;
  ApplyArguments(args, config);
  EXPECT_EQ(args, (std::vector<std::string>{"e", "xy", "c", "B"}));
}

TEST(LongOptions, AreTakenOutBeforeTheOneLetterRules) {
  std::vector<std::string> args{"--sim", "e", "--device=/dev/ttyUSB0", "--trace=line.log", "2",
                                "--send=a.RPM", "--receive=b.SPM", "--device", "--bogus"};
  // Both "--device" and "--bogus" leave the list, though only the first of them is reported; "e"
  // and "2" stay in their order.
  const LongOptions options = TakeLongOptions(args);
  EXPECT_EQ(args, (std::vector<std::string>{"e", "2"}));
  EXPECT_EQ(options.unknown, "--device") << "a long option without its value is no option; the first one is told";
  EXPECT_TRUE(options.sim);
  EXPECT_EQ(options.device, "/dev/ttyUSB0");
  EXPECT_EQ(options.trace, "line.log");
  EXPECT_EQ(options.transfer, Transfer::Send);
  EXPECT_EQ(options.transfer_file, "a.RPM");
  EXPECT_EQ(options.second_transfer, "--receive=b.SPM") << "the program refuses a second transfer";
  EXPECT_FALSE(options.help);
  EXPECT_FALSE(options.version);
}

TEST(LongOptions, HelpVersionAndDeviceListLeaveNoArguments) {
  std::vector<std::string> args{"--help", "--version", "--list-devices"};
  const LongOptions options = TakeLongOptions(args);
  EXPECT_TRUE(args.empty());
  EXPECT_TRUE(options.help);
  EXPECT_TRUE(options.version);
  EXPECT_TRUE(options.list_devices);
  EXPECT_EQ(options.transfer, Transfer::None);
}

TEST(LongOptions, AnUnknownOneIsToldWithEveryLongOptionTheToolTakes) {
  EXPECT_EQ(UnknownOptionText("QTAM2", "--bogus"),
            "QTAM2: unknown option --bogus (long options: --device=PATH --sim --trace=FILE --send=FILE "
            "--receive=FILE --list-devices --help --version)\n");
}

TEST(UsageText, IsTheNineGermanLinesOfEachBuild) {
  const std::string tail =
      " [Sprache] [Farbe] [Schnittstelle]\n"
      "              Sprache:        d  Deutsch\n"
      "                              e  Englisch\n"
      "              Farbe:          b  Schwarz/Weiss\n"
      "                              c  Color\n"
      "              Schnittstelle:  1  COM1\n"
      "                              2  COM2\n";
  // The title line ends in one blank for this build and in two for the other, and the exact
  // comparison holds both.
  EXPECT_EQ(UsageText(kQtamProfile),
            "VELMARO + CO.\nQTAM-Programmiersoftware V4.0 \nAufruf:  QTAM2" + tail);
  EXPECT_EQ(UsageText(kQtemProfile),
            "VELMARO + CO.\nQTEM-Programmiersoftware V4.0  \nAufruf:  QTEM2" + tail);
}

TEST(VersionText, NamesProgramAndVersion) {
  EXPECT_EQ(VersionText(kQtamProfile), "QTAM2 V 4.0\n");
  EXPECT_EQ(VersionText(kQtemProfile), "QTEM2 V 4.0\n");
}

}  // namespace
}  // namespace tool
