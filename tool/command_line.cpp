#include "tool/command_line.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

namespace tool {

namespace {

// --send=FILE and --receive=FILE.
bool TakeTransferOption(const std::string& arg, LongOptions& options) {
  for (auto [name, transfer] :
       {std::pair{"--send", Transfer::Send}, std::pair{"--receive", Transfer::Receive}}) {
    if (auto file = base::LongOptionValue(arg, name)) {
      if (options.transfer != Transfer::None) {
        if (options.second_transfer.empty()) options.second_transfer = arg;
        return true;
      }
      options.transfer = transfer;
      options.transfer_file = *file;
      return true;
    }
  }
  return false;
}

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
  LongOptions options;
  static_cast<base::CommonOptions&>(options) = base::TakeCommonOptions(
      args, [&](const std::string& arg) { return TakeTransferOption(arg, options); });
  return options;
}

SetupWay ApplyArguments(std::vector<std::string>& args, ToolConfig& config) {
  if (args.empty()) return SetupWay::Questions;
  const std::size_t tested = std::min<std::size_t>(args.size(), 2);
  for (std::size_t i = 0; i < tested; ++i)
    if (AsksForUsage(args[i])) return SetupWay::Usage;
  config.colour_mode = 1;
  const std::size_t looked_at = std::min<std::size_t>(args.size(), 3);
  for (std::size_t i = 0; i < looked_at; ++i) ApplyArgument(args[i], config);
  return SetupWay::CommandLine;
}

}  // namespace tool
