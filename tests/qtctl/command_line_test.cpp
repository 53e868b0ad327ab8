// qtctl's command line and its reports: which words make which invocation, which are refused and
// why, and the one JSON line of a command, escaped so that any script's parser takes it.
#include "qtctl/command_line.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/fake_clock.h"
#include "platform/window/console_fonts.h"
#include "qtctl/context.h"
#include "qtctl/json.h"
#include "qtctl/report.h"

namespace qtctl {
namespace {

// Checks the path from words to invocation and from result to report without a controller.
// ParseCommandLine yields either the parsed command or one message, NeedsDevice says whether a
// line has to be opened for it, and Report gathers lines and fields until Finish writes them and
// hands the exit status back. RunQtctl joins these steps, and one test runs it with services whose
// port opener fails. The expected texts are compared mostly as a whole, since scripts and people
// read them as they are.
TEST(CommandLine, TheProgramsOptionsComeBeforeTheCommandAndItsOwnAfterIt) {
  const auto parsed = ParseCommandLine({"--model=qtem", "--device=/dev/ttyUSB0", "--json", "--trace=t.log",
                                        "move", "12", "--direction=left", "--timeout=2.5"});
  // An ASSERT, because the lines below dereference the result, which holds no command line after a
  // refusal.
  ASSERT_TRUE(parsed) << parsed.error();
  // The model's name is resolved while parsing: qtem gives the address character 'd' and no ramp
  // block.
  EXPECT_EQ(parsed->model.address_char, 'd');
  EXPECT_FALSE(parsed->model.has_ramp_block);
  EXPECT_EQ(parsed->line.device, "/dev/ttyUSB0");
  EXPECT_TRUE(parsed->json);
  EXPECT_EQ(parsed->line.trace, "t.log");
  EXPECT_EQ(parsed->command, "move");
  EXPECT_EQ(parsed->args, std::vector<std::string>{"12"});
  // args has the plain arguments alone, while given keeps the command's options too, in the order
  // typed; the program's own options are in neither.
  EXPECT_EQ(parsed->given, (std::vector<std::string>{"12", "--direction=left", "--timeout=2.5"}));
  EXPECT_EQ(parsed->direction, "left");
  EXPECT_DOUBLE_EQ(parsed->timeout_seconds, 2.5);
}

TEST(CommandLine, TheProgramsOptionsAreTakenAfterTheCommandToo) {
  const auto parsed = ParseCommandLine({"send", "A.TBM", "--json", "--model=qtem", "--no-verify", "--sim"});
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_TRUE(parsed->json);
  EXPECT_TRUE(parsed->line.sim);
  EXPECT_EQ(parsed->model.address_char, 'd');
  EXPECT_TRUE(parsed->no_verify);
  EXPECT_EQ(parsed->given, (std::vector<std::string>{"A.TBM", "--no-verify"})) << "the command's own words";
  // A bad value for a program option is refused after the command as well, not taken for a word of
  // the command.
  EXPECT_FALSE(ParseCommandLine({"status", "--model=qtx"}));
}

TEST(CommandLine, DefaultsAreTheQtamModelADirectMoveAndAMinuteToArrive) {
  const auto parsed = ParseCommandLine({"move", "3"});
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(parsed->model.address_char, 'c');
  EXPECT_EQ(parsed->direction, "direct");
  EXPECT_DOUBLE_EQ(parsed->timeout_seconds, 60);
  EXPECT_FALSE(parsed->json);
  const auto fetch = ParseCommandLine({"fetch", "out", "--window=0.5", "--limits=a.limits"});
  ASSERT_TRUE(fetch) << fetch.error();
  // 0.5 has an exact binary form, so plain equality holds here.
  EXPECT_EQ(fetch->window, 0.5);
  EXPECT_EQ(fetch->limits, "a.limits");
  EXPECT_TRUE(ParseCommandLine({"send", "--no-verify", "A.TBM", "B.SPM"})->no_verify);
  EXPECT_TRUE(ParseCommandLine({"zero", "--yes"})->yes);
}

struct Refusal {
  std::vector<std::string> words;
  std::string message;
};

// Prints the refused words as typed, so that a failing case can be recognised; the case with no
// words prints nothing.
void PrintTo(const Refusal& refusal, std::ostream* os) {
  for (const std::string& word : refusal.words) *os << word << ' ';
}

class CommandLineRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(CommandLineRefuses, WithAMessageThatNamesTheWordAndWhy) {
  const auto parsed = ParseCommandLine(GetParam().words);
  ASSERT_FALSE(parsed);
  // Compares the whole message, so a change to a command's usage or to the list of options has to
  // be made in the table below as well.
  EXPECT_EQ(parsed.error(), GetParam().message);
}

// The cases get running numbers for names, as no name function is given, so a case added in the
// middle shifts the numbers after it. A timeout of 0 and a window of "wide" share one wording: the
// first is a number but not above 0, the second is no number.
INSTANTIATE_TEST_SUITE_P(
    UsageErrors, CommandLineRefuses,
    testing::Values(
        Refusal{{}, "no command given"}, Refusal{{"frob"}, "unknown command frob"},
        Refusal{{"--colour", "status"},
                "unknown option --colour (long options: --device=PATH --sim --trace=FILE --model=qtam|qtem "
                "--json --help --version)"},
        Refusal{{"--model=qtx", "status"}, "--model is qtx, it must be qtam or qtem"},
        Refusal{{"--sim", "--device=/dev/ttyS1", "status"},
                "--device and --sim name two lines: give one of them"},
        Refusal{{"status", "--yes"}, "unknown option --yes for status (it takes none)"},
        Refusal{{"move", "3", "--dir=left"},
                "unknown option --dir=left for move (it takes --direction=left|right|direct --timeout=S)"},
        Refusal{{"move", "3", "--direction=up"}, "--direction is up, it must be left, right or direct"},
        Refusal{{"move", "3", "--timeout=0"}, "--timeout is 0, it must be a number above 0"},
        Refusal{{"fetch", "out", "--window=wide"}, "--window is wide, it must be a number above 0"},
        Refusal{{"move"}, "move needs 1 argument: move N [--direction=left|right|direct] [--timeout=S]"},
        Refusal{{"backup", "a", "b"}, "backup takes 1 argument: backup DIR"},
        Refusal{{"diff", "a", "b", "c"}, "diff takes at most 2 arguments: diff A B | diff FILE"},
        Refusal{{"status", "now"}, "status takes 0 arguments: status"},
        Refusal{{"jog", "up"}, "jog up: the direction must be left or right"},
        Refusal{{"help", "frob"}, "unknown command frob"}));

TEST(CommandLine, HelpAndVersionNeedNoCommandAndEachCommandHasItsUsage) {
  EXPECT_TRUE(ParseCommandLine({"--help"}));
  EXPECT_TRUE(ParseCommandLine({"--version"}));
  // send needs at least one file, but --help lifts that demand, so the usage can be asked for
  // without knowing the arguments.
  EXPECT_TRUE(ParseCommandLine({"send", "--help"})->line.help);
  for (const char* command : {"show", "diff", "send", "receive", "backup", "status", "move", "jog", "reset",
                              "release", "zero", "fetch"}) {
    const auto usage = UsageText(command);
    ASSERT_TRUE(usage) << command;
    EXPECT_TRUE(usage->starts_with("usage: qtctl [OPTIONS] " + std::string(command))) << *usage;
    // The general usage has to list the command too, at the start of a line after two spaces, so
    // that the word inside another command's text does not count.
    EXPECT_NE(UsageText()->find("\n  " + std::string(command)), std::string::npos) << command;
  }
  EXPECT_FALSE(UsageText("frob"));
}

TEST(CommandLine, OnlyTheCommandsThatTalkToAControllerOpenALine) {
  EXPECT_FALSE(NeedsDevice(*ParseCommandLine({"show", "A.TBM"})));
  EXPECT_FALSE(NeedsDevice(*ParseCommandLine({"diff", "A.TBM", "B.TBM"})));
  // The number of files decides: with two, diff compares on disk, with one it needs the controller
  // for the other side.
  EXPECT_TRUE(NeedsDevice(*ParseCommandLine({"diff", "A.TBM"})));
  EXPECT_TRUE(NeedsDevice(*ParseCommandLine({"status"})));
}

// --- the reports --------------------------------------------------------------------------------

TEST(Json, StringsAreEscapedAndNumbersKeptAsNumbers) {
  EXPECT_EQ(json::String("a\"b\\c\nd\te\x01"), "\"a\\\"b\\\\c\\nd\\te\\u0001\"");
  EXPECT_EQ(json::String("Übertragung"), "\"Übertragung\"") << "UTF-8 passes as it is";
  // Bytes that form no valid UTF-8 are replaced one by one, not once per sequence: the overlong
  // pair gives two replacement characters, the surrogate three and the value beyond the range
  // four. The last row is valid and has to come through unchanged.
  const struct {
    const char* text;
    const char* json;
  } kNoUtf8[] = {
      {"na\xffme.TBM", "\"na\\ufffdme.TBM\""},                   // a byte of another code page
      {"M\x9aHLE", "\"M\\ufffdHLE\""},                           // a CP437 name from a controller
      {"\xc3", "\"\\ufffd\""},                                   // a sequence cut at the end
      {"\xc0\x80", "\"\\ufffd\\ufffd\""},                        // overlong
      {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},             // a surrogate
      {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // beyond U+10FFFF
      {"\xf0\x9f\x94\xa7 \xe2\x82\xac", "\"\xf0\x9f\x94\xa7 \xe2\x82\xac\""},  // four and three bytes pass
  };
  for (const auto& c : kNoUtf8) EXPECT_EQ(json::String(c.text), c.json) << c.text;
  EXPECT_EQ(json::NumberText("-12"), "-12");
  // Text that only begins like a number is quoted, since bare 12a would make the line invalid
  // JSON; the same goes for a minus sign without digits.
  EXPECT_EQ(json::NumberText("12a"), "\"12a\"");
  EXPECT_EQ(json::NumberText("-"), "\"-\"");
  EXPECT_EQ(json::Array({}), "[]");
  // Add returns the object for chaining, and the members keep the order in which they were added.
  EXPECT_EQ(json::Object().Add("a", json::Number(1)).Add("b", json::Strings({"x", "y"})).Text(),
            "{\"a\":1,\"b\":[\"x\",\"y\"]}");
}

TEST(Report, WithJsonOneObjectOnOneLineAndTheMessageAlsoForPeople) {
  std::ostringstream out, err;
  Report report(true, out, err, "send", {"A \"1\".TBM"});
  report.Line("not shown with --json");
  report.Set("verify", json::Bool(true));
  // Status 1 gives "ok":false, and Finish returns the same status for the caller to exit with. The
  // fields from Set come after the status and before the message, whatever was printed by Line is
  // left out.
  EXPECT_EQ(report.Finish(1, "A.TBM: no valid echo"), 1);
  EXPECT_EQ(out.str(),
            "{\"command\":\"send\",\"args\":[\"A \\\"1\\\".TBM\"],\"ok\":false,\"status\":1,\"verify\":true,"
            "\"message\":\"A.TBM: no valid echo\"}\n");
  EXPECT_EQ(err.str(), "qtctl: A.TBM: no valid echo\n");
}

// A script that asked for --json reads one object also when its command line was refused.
TEST(Report, AUsageErrorWithJsonIsOneObjectTooAndTheUsageStaysForPeople) {
  std::ostringstream out, err;
  platform::FakeClock clock;
  platform::ConsoleFonts fonts;
  // The opener fails with a text of its own, so a run that got as far as the line would show that
  // message instead of the refusal.
  Services services{out, err, clock, fonts,
                    [](const base::CommonOptions&, char) -> base::Result<platform::SerialPort*> {
                      return base::Failure{"no line in this test"};
                    },
                    [] { return std::tm{}; }};
  EXPECT_EQ(RunQtctl({"--json", "frob", "A.TBM"}, services), 2);
  EXPECT_EQ(out.str(),
            "{\"command\":\"frob\",\"args\":[\"A.TBM\"],\"ok\":false,\"status\":2,"
            "\"message\":\"unknown command frob\"}\n");
  // rfind with position 0 tests for a beginning: the message comes first, the usage after it.
  EXPECT_EQ(err.str().rfind("qtctl: unknown command frob\nusage: qtctl ", 0), 0u) << err.str();

  // Empties out alone, so that the next check sees what the second run wrote to it.
  out.str({});
  EXPECT_EQ(RunQtctl({"frob"}, services), 2);
  EXPECT_EQ(out.str(), "") << "without --json standard output carries only results";
}

TEST(Report, InTextTheResultsOnStandardOutputAndTheFailureOnStandardError) {
  std::ostringstream out, err;
  Report report(false, out, err, "status", {});
  report.Line("ready            yes");
  // In text mode a field set for the JSON prints nothing; the line above it is the whole output.
  report.Set("ready", json::Bool(true));
  EXPECT_EQ(report.Finish(0), 0);
  EXPECT_EQ(out.str(), "ready            yes\n");
  EXPECT_EQ(err.str(), "");
  // Shares the streams with the first report, whose success left err empty, so the one line found
  // there is this failure's.
  Report failing(false, out, err, "status", {});
  EXPECT_EQ(failing.Finish(2, "no"), 2);
  EXPECT_EQ(err.str(), "qtctl: no\n");
}

}  // namespace
}  // namespace qtctl
