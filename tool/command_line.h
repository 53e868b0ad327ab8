#pragma once
// The tool's command line: long options first, then the one-letter arguments (language, colour,
// port) that fix the start-up settings.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/long_options.h"
#include "tool/config.h"

namespace tool {

enum class Transfer { None, Send, Receive };

// The suite's common long options and the tool's own.
struct LongOptions : base::CommonOptions {
  Transfer transfer = Transfer::None;  // --send=FILE / --receive=FILE
  std::filesystem::path transfer_file;
  // A second --send or --receive as typed: a run makes one transfer, so the program refuses it
  // rather than quietly leave one of the two undone.
  std::string second_transfer;
};

// Takes the long options out of args; the one-letter arguments stay in their order.
LongOptions TakeLongOptions(std::vector<std::string>& args);

// The line on an unknown long option: the program, the option as typed, and the tool's long options.
std::string UnknownOptionText(std::string_view program_name, std::string_view option);

enum class SetupWay { Usage, CommandLine, Questions };

// The one-letter rules on what is left of the command line. For SetupWay::CommandLine the first
// three arguments are lower-cased in place and config holds the settings they give.
SetupWay ApplyArguments(std::vector<std::string>& args, ToolConfig& config);

}  // namespace tool
