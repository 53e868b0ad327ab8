#include "base/long_options.h"

namespace base {

std::optional<std::string> LongOptionValue(std::string_view arg, std::string_view name) {
  if (!arg.starts_with(name) || arg.size() == name.size() || arg[name.size()] != '=') return {};
  return std::string(arg.substr(name.size() + 1));
}

namespace {

bool TakeCommonOption(const std::string& arg, CommonOptions& options) {
  if (arg == "--sim") return options.sim = true;
  if (arg == "--list-devices") return options.list_devices = true;
  if (arg == "--help") return options.help = true;
  if (arg == "--version") return options.version = true;
  if (auto device = LongOptionValue(arg, "--device")) {
    options.device = *device;
    return true;
  }
  if (auto trace = LongOptionValue(arg, "--trace")) {
    options.trace = *trace;
    return true;
  }
  return false;
}

}  // namespace

CommonOptions TakeCommonOptions(std::vector<std::string>& args, const OwnOption& own) {
  CommonOptions options;
  std::erase_if(args, [&](const std::string& arg) {
    if (TakeCommonOption(arg, options)) return true;
    if (own && own(arg)) return true;
    // A mistyped --device must not quietly leave the program on another port.
    if (arg.starts_with("--") && arg.size() > 2) {
      if (options.unknown.empty()) options.unknown = arg;
      return true;
    }
    return false;
  });
  return options;
}

}  // namespace base
