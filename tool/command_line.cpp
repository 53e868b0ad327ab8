/*
 * Turns the command line into start-up settings in two passes. TakeLongOptions removes the long
 * options first, so that ApplyArguments can go by position on what remains and decide between
 * usage, arguments and questions. Parsing and the unknown-option message draw on one option table,
 * so an entry added there reaches both.
 */
#include "tool/command_line.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace tool {

namespace {

constexpr std::string_view kSend = "--send";
constexpr std::string_view kReceive = "--receive";

// --send=FILE and --receive=FILE; a second one is kept as it was typed.
bool TakeTransfer(LongOptions& options, Transfer transfer, std::string_view name, const std::string& file) {
  if (options.transfer != Transfer::None) {
    // Only the first surplus option is kept. Its text includes the name and '=', so it is
    // non-empty even without a file name and a third option cannot replace it.
    if (options.second_transfer.empty()) options.second_transfer = std::string(name) + "=" + file;
    return true;
  }
  options.transfer = transfer;
  options.transfer_file = file;
  return true;
}

const std::array<base::LongOption<LongOptions>, 2> kToolOptions{{
    {kSend, "FILE",
     [](LongOptions& options, const std::string& file) {
       return TakeTransfer(options, Transfer::Send, kSend, file);
     }},
    {kReceive, "FILE",
     [](LongOptions& options, const std::string& file) {
       return TakeTransfer(options, Transfer::Receive, kReceive, file);
     }},
}};

// '?' or a lower-case 'h' anywhere, as typed.
bool AsksForUsage(std::string_view arg) { return arg.find_first_of("?h") != std::string_view::npos; }

void ApplyArgument(std::string& arg, ToolConfig& config) {
  std::ranges::transform(arg, arg.begin(), [](unsigned char c) { return std::tolower(c); });
  if (arg == "b") config.colour_mode = 2;
  if (arg == "c") config.colour_mode = 1;
  if (arg == "1") config.port = 1;
  if (arg == "2") config.port = 2;
  if (arg == "e") config.language = 'e';
  if (arg == "d") config.language = 'd';
}

}  // namespace

LongOptions TakeLongOptions(std::vector<std::string>& args) {
  return base::TakeOptions<LongOptions>(args, kToolOptions);
}

std::string UnknownOptionText(std::string_view program_name, std::string_view option) {
  return base::UnknownOptionMessage(program_name, option, base::LongOptionList<LongOptions>(kToolOptions));
}

SetupWay ApplyArguments(std::vector<std::string>& args, ToolConfig& config) {
  if (args.empty()) return SetupWay::Questions;
  // The usage test covers two arguments but the settings three, so a lone '?' in third place is
  // ignored.
  const std::size_t tested = std::min<std::size_t>(args.size(), 2);
  for (std::size_t i = 0; i < tested; ++i)
    if (AsksForUsage(args[i])) return SetupWay::Usage;
  // Colour falls back to 1 here, while language and port keep their earlier values unless an
  // argument names them. "E" and "2" give English, port 2 and colour mode 1.
  config.colour_mode = 1;
  const std::size_t looked_at = std::min<std::size_t>(args.size(), 3);
  for (std::size_t i = 0; i < looked_at; ++i) ApplyArgument(args[i], config);
  return SetupWay::CommandLine;
}

}  // namespace tool
