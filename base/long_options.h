#pragma once
// The long options that every program of the suite takes (--device, --sim, --trace, --list-devices,
// --help, --version), taken out of the argument list before the program's one-letter rules look at it.
// A program adds its own long options through a handler.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

struct CommonOptions {
  std::optional<std::string> device;           // --device=PATH
  bool sim = false;                            // --sim
  std::optional<std::filesystem::path> trace;  // --trace=FILE
  bool list_devices = false;                   // --list-devices
  bool help = false;                           // --help
  bool version = false;                        // --version
  std::string unknown;                         // the first "--" option that is none of the program's
};

// The value of "--name=value" when arg has that form.
std::optional<std::string> LongOptionValue(std::string_view arg, std::string_view name);

// One of the program's own long options: true when it took arg.
using OwnOption = std::function<bool(const std::string& arg)>;

// Takes every "--" argument out of args (the common ones, the program's own, and unknown ones,
// which are kept in `unknown`); the one-letter arguments stay in their order. A lone "--" is an
// argument like any other.
CommonOptions TakeCommonOptions(std::vector<std::string>& args, const OwnOption& own = {});

}  // namespace base
