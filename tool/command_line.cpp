#include "tool/command_line.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace tool {

namespace {

// The value of "--name=value" when arg has that form.
std::optional<std::string> OptionValue(std::string_view arg, std::string_view name) {
  if (!arg.starts_with(name) || arg.size() == name.size() || arg[name.size()] != '=') return {};
  return std::string(arg.substr(name.size() + 1));
}

bool TakeLongOption(const std::string& arg, LongOptions& options) {
  if (arg == "--sim") return options.sim = true;
  if (arg == "--help") return options.help = true;
  if (arg == "--version") return options.version = true;
  if (auto device = OptionValue(arg, "--device")) {
    options.device = *device;
    return true;
  }
  if (auto trace = OptionValue(arg, "--trace")) {
    options.trace = *trace;
    return true;
  }
  if (auto file = OptionValue(arg, "--send")) {
    options.transfer = Transfer::Send;
    options.transfer_file = *file;
    return true;
  }
  if (auto file = OptionValue(arg, "--receive")) {
    options.transfer = Transfer::Receive;
    options.transfer_file = *file;
    return true;
  }
  // A mistyped --device must not quietly leave the program on another port.
  if (arg.starts_with("--") && arg.size() > 2) {
    if (options.unknown.empty()) options.unknown = arg;
    return true;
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
  std::erase_if(args, [&](const std::string& arg) { return TakeLongOption(arg, options); });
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
