#pragma once
// qtctl's command line: the options before the command (model, line, output), the command, and the
// command's own options and arguments after its name; the usage of each command.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/long_options.h"
#include "base/result.h"
#include "qtctl/model.h"

namespace qtctl {

// The options before the command.
struct ProgramOptions : base::CommonOptions {
  bool json = false;           // --json
  std::string model = "qtam";  // --model
};

struct Invocation {
  ModelProfile model = kQtam;
  ProgramOptions line;  // --device, --sim, --trace; --help and --version; --json, --model
  bool json = false;
  std::string command;             // empty with --help or --version alone
  std::vector<std::string> args;   // the command's arguments, its options taken out
  std::vector<std::string> given;  // everything after the command's name, as typed (for the reports)
  // The commands' options.
  bool no_verify = false;                       // send
  std::string direction = "direct";             // move: left, right or direct
  double timeout_seconds = 60;                  // move, jog
  bool yes = false;                             // zero
  std::optional<double> window;                 // fetch
  std::optional<std::filesystem::path> limits;  // fetch
  std::string refused;                          // why a command option's value is not taken
};

// A usage error's message ("unknown command frob"), or the invocation.
base::Result<Invocation> ParseCommandLine(std::vector<std::string> args);

// The usage of every command, or of one ("" for all); nothing for a command that does not exist.
std::optional<std::string> UsageText(std::string_view command = {});
std::string VersionText();

// Whether the command talks to a controller (diff with one file does).
bool NeedsDevice(const Invocation& invocation);

}  // namespace qtctl
