// The recorder's start-up rules: which arguments count and how, the long options around them, and
// the usage text byte for byte.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "recorder/command_line.h"
#include "recorder/profile.h"
#include "recorder/texts.h"
#include "recorder/usage.h"

namespace recorder {
namespace {

// One row of the table: the arguments, the StartWay that ApplyRecorderArguments must return for
// them, and the settings it must leave behind.
struct ArgumentCase {
  std::vector<std::string> args;
  StartWay way;
  int port;
  // Lower case in the settings even when the argument was a capital: "E" is stored as 'e'.
  char language;
  bool black_and_white;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be shown as
// raw bytes instead of its argument list.
void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.args); }

class OneLetterArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(OneLetterArguments, SetPortLanguageAndColourAsTheTableSays) {
  const ArgumentCase& c = GetParam();
  // Fresh for each row, so a value that no argument touches must still be the default: port 1,
  // 'd', colour.
  RecorderSettings settings;
  EXPECT_EQ(ApplyRecorderArguments(c.args, settings), c.way);
  EXPECT_EQ(settings.port, c.port);
  EXPECT_EQ(settings.language, c.language);
  EXPECT_EQ(settings.black_and_white, c.black_and_white);
}

// The port question is left to the empty list alone: arguments that mean nothing, as in the "ee"
// row, still count as arguments and leave the defaults. In the four-argument row "2" sets port 2,
// "e" English and "1" port 1 again; "b" comes fourth and is not reached, so colour stays.
INSTANTIATE_TEST_SUITE_P(
    Table, OneLetterArguments,
    ::testing::Values(
        ArgumentCase{{}, StartWay::PortQuestion, 1, 'd', false},
        ArgumentCase{{"E", "2", "b"}, StartWay::Arguments, 2, 'e', true},
        ArgumentCase{{"2", "1"}, StartWay::Arguments, 1, 'd', false},  // the later one wins
        ArgumentCase{{"e", "D"}, StartWay::Arguments, 1, 'd', false},
        ArgumentCase{{"B"}, StartWay::Arguments, 1, 'd', true},
        ArgumentCase{{"c"}, StartWay::Arguments, 1, 'd', false},                 // colour is the default
        ArgumentCase{{"2", "e", "1", "b"}, StartWay::Arguments, 1, 'e', false},  // only three are looked at
        ArgumentCase{{"ee", "22", "-b", "x"}, StartWay::Arguments, 1, 'd', false},  // whole strings only
        ArgumentCase{{"help"}, StartWay::Usage, 1, 'd', false},
        ArgumentCase{{"-?", "2"}, StartWay::Usage, 1, 'd', false},
        ArgumentCase{{"H", "2"}, StartWay::Arguments, 2, 'd', false},         // only a lower-case h asks
        ArgumentCase{{"2", "h", "?"}, StartWay::Arguments, 2, 'd', false}));  // only in the first argument

// TakeRecorderOptions changes the list it is given. The order of the two steps matters because the
// one-letter rules look at three arguments only: "b" stands seventh here and third once the long
// options are gone.
TEST(RecorderLongOptions, AreTakenOutBeforeTheOneLetterRulesAndModeNamesAClass) {
  std::vector<std::string> args{
      "--sim", "2", "--mode=hercules", "--trace=t.log", "e", "--device=/dev/ttyUSB0", "b"};
  const RecorderOptions options = TakeRecorderOptions(args);
  EXPECT_EQ(args, (std::vector<std::string>{"2", "e", "b"}));
  EXPECT_TRUE(options.sim);
  EXPECT_EQ(options.mode, ForcedMode::Hercules);
  EXPECT_EQ(options.trace, std::filesystem::path("t.log"));
  EXPECT_EQ(options.device, "/dev/ttyUSB0");
  EXPECT_TRUE(options.unknown.empty());

  // Hercules is covered above; here it is enough that each other name is accepted.
  for (const char* name : {"vga", "ega", "cga"}) {
    std::vector<std::string> one{std::string("--mode=") + name};
    EXPECT_TRUE(TakeRecorderOptions(one).mode.has_value()) << name;
  }
}

// Refused are a mode name that is not known, an option without its value, an empty value after the
// equals sign and a misspelt name. The argument is kept whole, value included, so that the message
// can quote it, and it leaves the list like a known one.
TEST(RecorderLongOptions, AnUnknownOptionOrModeIsKeptForRefusal) {
  for (const char* arg : {"--mode=svga", "--mode", "--send=a.rpm", "--devce=/dev/ttyS1",
                          "--open=", "--export=", "--record-dir="}) {
    std::vector<std::string> args{arg, "1"};
    const RecorderOptions options = TakeRecorderOptions(args);
    EXPECT_EQ(options.unknown, arg);
    EXPECT_FALSE(options.mode.has_value()) << arg;
    EXPECT_EQ(args, (std::vector<std::string>{"1"}));
  }
}

// The message is compared whole, its closing newline included, so a new long option has to be
// added to this list as well.
TEST(RecorderLongOptions, AnUnknownOneIsToldWithEveryLongOptionTheRecorderTakes) {
  EXPECT_EQ(UnknownOptionText("CRVQTAM2", "--colour"),
            "CRVQTAM2: unknown option --colour (long options: --device=PATH --sim --trace=FILE "
            "--mode=vga|ega|cga|hercules --open=FILE --export=DIR --record-dir=DIR --window=W --limits=FILE "
            "--stop-on-limit --list-devices --help --version)\n");
}

TEST(RecorderUsage, IsTheGermanTextOfTheBuildByteForByte) {
  // Both builds share everything after the program name. The blank at the start separates that
  // name from the arguments, and the blanks before the last two newlines belong to the text.
  const std::string common_tail =
      " [Schnittstelle] [Sprache]\n"
      "                 Schnittstelle:  1  COM1\n"
      "                                 2  COM2\n"
      "                 Sprache      :  e  englisch\n"
      "                                 d  deutsch\n"
      "                 Farbe        :  c  Color   \n"
      "                                 d  B/W    \n";
  EXPECT_EQ(UsageText(kQtamRecorder),
            "VELMARO + CO.\nQTAM-Positionierkurven-Aufzeichnung V3.9\nAufruf:  CRVQTAM2" + common_tail);
  EXPECT_EQ(UsageText(kQtemRecorder),
            "VELMARO + CO.\nQTEM-Positionierkurven-Aufzeichnung V3.9\nAufruf:  CRVQTEM2" + common_tail);
  EXPECT_EQ(VersionText(kQtemRecorder), "CRVQTEM2 V4.1\n");
}

TEST(RecorderProfiles, DifferInAddressBannerKeysAndLag) {
  EXPECT_EQ(kQtamRecorder.address_char, 'c');
  EXPECT_EQ(kQtemRecorder.address_char, 'd');
  // The sizes count trailing blanks: the QTEM banner ends with one after its version, the QTAM
  // banner does not.
  EXPECT_EQ(kQtamRecorder.banner.size(), 72u);
  EXPECT_EQ(kQtemRecorder.banner.size(), 74u);
  EXPECT_TRUE(kQtamRecorder.banner.ends_with("CRVQTAM2 V4.1"));
  EXPECT_TRUE(kQtemRecorder.banner.ends_with("CRVQTEM2 V4.1 "));
  EXPECT_TRUE(kQtamRecorder.has_ramp_keys);
  EXPECT_FALSE(kQtemRecorder.has_ramp_keys);
  EXPECT_EQ(kQtamRecorder.lag, LagFormula::CommandMinusPosition);
  EXPECT_EQ(kQtemRecorder.lag, LagFormula::TargetMinusPosition);
}

// The hot-key positions of the tables point at the letters the keys are known by.
TEST(LanguageSelect, PointsEveryTableAtOneLanguage) {
  // The English checks are finished before the next LanguageSelect, because english is a reference
  // and may not keep the old tables.
  LanguageSelect('e');
  const RecorderTexts& english = RecorderText();
  EXPECT_EQ((*english.main)[MAIN_END_YES], "YES");
  EXPECT_EQ((*english.axis_titles)[1], "Speed (rpm) ");
  EXPECT_EQ((*english.automatic)[1], "Automatic-funktion stopped");
  EXPECT_EQ((*english.ramp_dialog)[0], "CHANGE STEPPING-PARAMETERS");
  // Key heights differ between the languages, which shows that the key table was switched along
  // with the texts: key 3 is 15 high in English and 14 in German.
  EXPECT_EQ((*english.soft_keys)[3].h, 15);
  EXPECT_EQ((*english.soft_keys)[15].h, 14);

  // German is also the fallback: 'x' and the zero character name no language and select it all the
  // same.
  for (char other : {'d', 'x', '\0'}) {
    LanguageSelect(other);
    const RecorderTexts& german = RecorderText();
    // The texts hold code page 437 bytes: 99h is the capital O umlaut and, below, 84h the small a
    // umlaut. The letter after each escape is no hex digit; one that was would be read as part of
    // the escape.
    EXPECT_EQ((*german.main)[MAIN_ZOOM_TITLE], "VERGR\x99SSERN") << other;
    EXPECT_EQ((*german.automatic)[4], "Positioniervorg\x84ngen (in sec) :");
    EXPECT_EQ((*german.soft_keys)[3].h, 14);
  }

  for (char language : {'d', 'e'}) {
    LanguageSelect(language);
    const SoftKeyTable& keys = *RecorderText().soft_keys;
    std::string letters;
    // A hot key is a position in the label counted from 1, hence the - 1. A key whose position is
    // 0 has no such letter and must not be put in this list, since the index would fall before the
    // label.
    for (int i : {11, 12, 13, 14, 15, 16}) letters += keys[i].label[keys[i].hotkey - 1];
    EXPECT_EQ(letters, "PSLRAE") << language;
    EXPECT_EQ(keys[8].hotkey, language == 'e' ? 2 : 0);
  }
  // Later tests in the same process expect the German tables.
  LanguageSelect('d');
}

}  // namespace
}  // namespace recorder
