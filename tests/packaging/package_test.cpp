// The Debian package as a user gets it: built from this tree, unpacked into a temporary root, each
// program started from there; the manual pages that go with it; what every program does alike.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/serial/serial_devices.h"

namespace {

namespace fs = std::filesystem;

struct CommandRun {
  int status = -1;
  std::string output;  // standard output and standard error
};

CommandRun RunCommand(const std::string& command) {
  CommandRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> chunk{};
  while (const std::size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) run.output.append(chunk.data(), n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

const fs::path kBuildDir = fs::path(QTAM2_PATH).parent_path().parent_path();
const fs::path kSourceDir = TEST_SOURCE_DIR;

struct Program {
  const char* name;
  const char* version;
};
constexpr std::array<Program, 6> kPrograms{{{"qtam2", "QTAM2 V 4.0\n"},
                                            {"qtem2", "QTEM2 V 4.0\n"},
                                            {"crvqtam2", "CRVQTAM2 V4.1\n"},
                                            {"crvqtem2", "CRVQTEM2 V4.1\n"},
                                            {"qtsim", "qtsim 1.0\n"},
                                            {"qtctl", "qtctl 1.0\n"}}};

// The package is built once (a few seconds) and unpacked into a temporary root; ctest runs every
// test in a process of its own, so the checks of that one package are one test.
class DebianPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/package_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    work_ = pattern;
    const CommandRun built = RunCommand(Quoted(kSourceDir / "scripts/make_package.sh") + " " +
                                        Quoted(kBuildDir) + " " + Quoted(work_) + " none");
    ASSERT_EQ(built.status, 0) << built.output;
    deb_ = built.output.substr(0, built.output.find('\n'));
    const CommandRun unpacked = RunCommand("dpkg-deb -x " + Quoted(deb_) + " " + Quoted(Root()));
    ASSERT_EQ(unpacked.status, 0) << unpacked.output;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(work_, ec);
  }

  fs::path Root() const { return work_ / "root"; }

  void ExpectEveryProgramStarts() const {
    for (const Program& program : kPrograms) {
      const CommandRun run = RunCommand(Quoted(Root() / "usr/bin" / program.name) + " --version");
      EXPECT_EQ(run.status, 0) << program.name << ": " << run.output;
      EXPECT_EQ(run.output, program.version) << program.name;
    }
  }

  void ExpectRunTimeDependencies() const {
    const CommandRun fields = RunCommand("dpkg-deb -f " + Quoted(deb_) + " Package Depends");
    ASSERT_EQ(fields.status, 0) << fields.output;
    for (const char* wanted : {"Package: velmaro-qtam-qtem", "libncursesw6", "libsdl2-2.0-0", "libpng16-16",
                               "libc6", "console-data", "console-setup-linux"})
      EXPECT_NE(fields.output.find(wanted), std::string::npos) << wanted << " in\n" << fields.output;
  }

  void ExpectManualPagesAndMenuEntries() const {
    for (const Program& program : kPrograms) {
      const fs::path page = Root() / "usr/share/man/man1" / (std::string(program.name) + ".1.gz");
      EXPECT_TRUE(fs::is_regular_file(page)) << page;
    }
    // The command line's completion comes with it.
    EXPECT_TRUE(fs::is_regular_file(Root() / "usr/share/bash-completion/completions/qtctl"));
    for (const char* recorder : {"crvqtam2", "crvqtem2"}) {
      const fs::path entry = Root() / "usr/share/applications" / (std::string(recorder) + ".desktop");
      const CommandRun valid = RunCommand("desktop-file-validate " + Quoted(entry));
      EXPECT_EQ(valid.status, 0) << valid.output;
      std::ifstream in(entry);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_NE(text.find("\nExec=" + std::string(recorder) + " "), std::string::npos) << text;
    }
  }

  fs::path work_;
  fs::path deb_;
};

TEST_F(DebianPackage, RunsFromATemporaryRootDeclaresItsDependenciesAndHoldsPagesAndMenuEntries) {
  ExpectEveryProgramStarts();
  ExpectRunTimeDependencies();
  ExpectManualPagesAndMenuEntries();
}

TEST(EveryProgram, ListsTheSerialDevicesAndEnds) {
  for (const char* program : {QTAM2_PATH, QTEM2_PATH, CRVQTAM2_PATH, CRVQTEM2_PATH, QTSIM_PATH}) {
    const CommandRun run = RunCommand(Quoted(program) + " --list-devices </dev/null");
    EXPECT_EQ(run.status, 0) << program << ": " << run.output;
    EXPECT_EQ(run.output, platform::SerialDeviceListing()) << program;
  }
}

// ---- the manual pages, against the programs' own lists of long options ----

std::set<std::string> LongOptionsIn(const std::string& text) {
  std::set<std::string> options;
  const std::regex option("--[a-z][a-z-]*");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    options.insert(it->str());
  return options;
}

// The page as it reads: troff's "\-" is a minus sign in the source.
std::string PageText(const std::string& name) {
  std::ifstream in(kSourceDir / "packaging/man" / (name + ".1"));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

TEST(ManualPages, NameEveryLongOptionTheProgramTakes) {
  struct Case {
    const char* program_path;
    const char* asks_for_options;  // the argument that makes the program list its long options
    const char* page;
  };
  for (const Case c :
       {Case{QTAM2_PATH, "--no-such-option", "qtam2"}, Case{CRVQTAM2_PATH, "--no-such-option", "crvqtam2"},
        Case{QTSIM_PATH, "--help", "qtsim"}, Case{QTCTL_PATH, "--help", "qtctl"}}) {
    const CommandRun listed = RunCommand(Quoted(c.program_path) + " " + c.asks_for_options);
    std::set<std::string> options = LongOptionsIn(listed.output);
    options.erase("--no-such-option");
    ASSERT_GE(options.size(), 5u) << listed.output;
    const std::set<std::string> documented = LongOptionsIn(PageText(c.page));
    for (const std::string& option : options)
      EXPECT_TRUE(documented.count(option)) << c.page << ".1 does not name " << option;
  }
}

// Every page that is not a link to another renders without a single warning of troff's.
TEST(ManualPages, RenderWithoutWarnings) {
  for (const char* page : {"qtam2", "crvqtam2", "qtsim", "qtctl"}) {
    const CommandRun rendered = RunCommand("groff -man -Tutf8 -ww -z " +
                                           Quoted(kSourceDir / "packaging/man" / (std::string(page) + ".1")));
    EXPECT_EQ(rendered.status, 0) << page;
    EXPECT_EQ(rendered.output, "") << page;
  }
}

// ---- qtctl's bash completion ----

// What bash offers for the words typed so far, the last being the one completed, as bash hands
// them to the completion: COMP_WORDS split at COMP_WORDBREAKS, so "--model=" arrives as
// "--model" and "="; a word such as "--model=" stands for a COMP_WORDBREAKS without '='.
std::string Completions(const std::vector<std::string>& words, const fs::path& in_folder) {
  std::string array;
  for (const std::string& word : words) array += "'" + word + "' ";
  const std::string script = "cd " + Quoted(in_folder) + " && source " +
                             Quoted(kSourceDir / "packaging/completion/qtctl") +
                             " && complete -p qtctl >/dev/null && COMP_WORDS=(" + array +
                             ") && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && _qtctl && "
                             "printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort | paste -sd ' '";
  std::string quoted_script;  // for the single quotes of the shell that popen starts
  for (char c : script) quoted_script += c == '\'' ? std::string("'\\''") : std::string(1, c);
  const CommandRun run = RunCommand("bash --norc --noprofile -c '" + quoted_script + "'");
  EXPECT_EQ(run.status, 0) << run.output;
  return run.output.substr(0, run.output.find('\n'));
}

TEST(BashCompletion, OffersCommandsOptionsAndTheirValues) {
  struct Case {
    std::vector<std::string> words;
    const char* offered;
  } cases[] = {
      {{"qtctl", "se"}, "send"},
      {{"qtctl", "s"}, "send show status"},
      {{"qtctl", "--model", "="}, "qtam qtem"},
      {{"qtctl", "--model", "=", "qte"}, "qtem"},
      {{"qtctl", "--model="}, "--model=qtam --model=qtem"},
      {{"qtctl", "--j"}, "--json"},
      {{"qtctl", "--model", "=", "qtem", "--sim", "rel"}, "release"},
      {{"qtctl", "send", "--"}, "--no-verify"},
      {{"qtctl", "move", "4", "--"}, "--direction= --timeout="},
      {{"qtctl", "move", "4", "--direction", "=", ""}, "direct left right"},
      {{"qtctl", "zero", "-"}, "--yes"},
      {{"qtctl", "fetch", "curves", "--"}, "--limits= --window="},
      {{"qtctl", "jog", ""}, "left right"},
      {{"qtctl", "jog", "left", ""}, ""},
      {{"qtctl", "jog", "left", "--"}, "--timeout="},
      {{"qtctl", "help", "m"}, "move"},
  };
  const fs::path here = fs::temp_directory_path();
  for (const Case& c : cases) {
    std::string typed;
    for (const std::string& word : c.words) typed += word + " ";
    EXPECT_EQ(Completions(c.words, here), c.offered) << typed;
  }
}

// Parameter files by their extension in any case, and folders to walk into; only folders where a
// folder is wanted.
TEST(BashCompletion, OffersParameterFilesAndFolders) {
  char pattern[] = "/tmp/completion_test_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  for (const char* file : {"LINE3.TBM", "LINE3.SPM", "old.rpm", "notes.txt", "LINE3.TBM.bak"})
    std::ofstream(dir / file);
  fs::create_directory(dir / "axis3");
  for (const char* command : {"show", "diff", "send", "receive"})
    EXPECT_EQ(Completions({"qtctl", command, ""}, dir), "LINE3.SPM LINE3.TBM axis3 old.rpm") << command;
  EXPECT_EQ(Completions({"qtctl", "send", "LINE3.SPM", "L"}, dir), "LINE3.SPM LINE3.TBM");
  for (const char* command : {"backup", "fetch"})
    EXPECT_EQ(Completions({"qtctl", command, ""}, dir), "axis3") << command;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
