/*
 * Turns the simulator's arguments into a QtsimCommandLine, or gives nothing and an error text.
 * Each argument goes through TakeArgument, which stores what it recognises in the shared line;
 * rules between options are checked after the last one. The error pointer must not be null, since
 * failures write through it unchecked.
 */
#include "sim/command_line.h"

#include "base/long_options.h"

namespace sim {
namespace {

using base::LongOptionValue;

bool TakeModel(std::string_view value, Options& options, std::string* error) {
  if (value == "qtam")
    options.address_char = ADDRESS_QTAM;
  else if (value == "qtem")
    options.address_char = ADDRESS_QTEM;
  else {
    *error = "unknown model '" + std::string(value) + "' (qtam or qtem)";
    return false;
  }
  return true;
}

// A lone port listens on the loopback address: the simulator is for this machine unless a host
// is given.
bool TakeListen(std::string_view value, QtsimCommandLine& line, std::string* error) {
  const bool port_only = value.find_first_not_of("0123456789") == std::string_view::npos;
  base::Result<platform::HostPort> where =
      platform::ParseHostPort(port_only ? "127.0.0.1:" + std::string(value) : std::string(value), true);
  if (!where) {
    *error = "--listen=" + std::string(value) + ": " + where.error();
    return false;
  }
  line.listen = std::move(*where);
  return true;
}

bool TakeArgument(std::string_view arg, QtsimCommandLine& line, std::string* error) {
  // The assignment's value, true, also tells the caller that the argument was taken.
  if (arg == "--help") return line.help = true;
  if (arg == "--version") return line.version = true;
  if (arg == "--list-devices") return line.list_devices = true;
  if (arg == "--blank") return line.options.blank = true;
  if (arg == "--line-speed") return line.options.line_speed = true;
  if (arg == "--once") return line.once = true;
  if (auto listen = LongOptionValue(arg, "--listen")) return TakeListen(*listen, line, error);
  if (auto model = LongOptionValue(arg, "--model")) return TakeModel(*model, line.options, error);
  if (auto fault_text = LongOptionValue(arg, "--fault")) {
    // ParseFault gets the error pointer, as nothing is written here when it fails. Faults add up
    // over repeated options, while a repeated path or model replaces the earlier one.
    auto fault = ParseFault(*fault_text, error);
    if (fault) line.options.faults.push_back(*fault);
    return fault.has_value();
  }
  for (auto [name, target] : {std::pair{"--link", &line.link_path}, std::pair{"--trace", &line.trace_path},
                              std::pair{"--curve-file", &line.curve_file}}) {
    if (auto value = LongOptionValue(arg, name)) {
      // An empty path leaves the loop and is reported as an unknown option.
      if (value->empty()) break;
      *target = std::string(*value);
      return true;
    }
  }
  *error = "unknown option '" + std::string(arg) + "'";
  return false;
}

}  // namespace

std::optional<QtsimCommandLine> ParseQtsimCommandLine(std::span<const std::string_view> args,
                                                      std::string* error) {
  QtsimCommandLine line;
  // The first bad argument ends the parse, even after --help.
  for (std::string_view arg : args)
    if (!TakeArgument(arg, line, error)) return std::nullopt;
  // Checked after the loop so that the order of the two options does not matter.
  if (line.listen && !line.link_path.empty()) {
    *error = "--link names a pseudo-terminal, which --listen does not make";
    return std::nullopt;
  }
  return line;
}

}  // namespace sim
