/*
 * Turns the argument list into the run of one command and its exit status. RunQtctl parses the
 * arguments, answers help and version itself, and otherwise builds the report and the context that
 * the chosen command works with. The serial line stays closed until that command calls OpenLine,
 * so whatever it refuses before then touches no port.
 */
#include "qtctl/context.h"

#include <algorithm>
#include <ostream>

#include "qtctl/block_commands.h"
#include "qtctl/control_commands.h"
#include "qtctl/fetch_command.h"
#include "serial/uart.h"

namespace qtctl {

// Keeps references only: the invocation, the report and the services must outlive the context.
Context::Context(const Invocation& invocation, Report& report, Services& services)
    : invocation_(invocation), report_(report), services_(services) {}

// Defined here, where serial/uart.h is included: the header only declares UartSession, and the
// unique_ptr needs the whole type to delete it.
Context::~Context() = default;

base::Status Context::OpenLine() {
  if (!opened_) {
    opened_ = true;
    opened_line_ = Open();
  }
  // A failed opening is kept and given again on later calls, with no second attempt. After a good
  // one, each call still asks whether the line has been lost since.
  if (!opened_line_) return opened_line_;
  return serial::UartLineLost().empty() ? base::Status{} : base::Failure{serial::UartLineLost()};
}

base::Status Context::Open() {
  base::Result<platform::SerialPort*> port = services_.port(invocation_.line, model().address_char);
  if (!port) return base::Failure{port.error()};
  uart_ = std::make_unique<serial::UartSession>(**port, services_.clock, serial::kRecorderReceiveCapacity,
                                                static_cast<std::uint16_t>(model().serial_timeout_tenths));
  // UartOpen answers 0 on failure, and the reason is then taken from UartLineLost.
  if (serial::UartOpen(1, 9600, 'e', 8, 1) == 0) return base::Failure{serial::UartLineLost()};
  return {};
}

namespace {

int RunCommand(Context& context) {
  const std::string& command = context.invocation().command;
  if (command == "show") return Show(context);
  if (command == "diff") return Diff(context);
  if (command == "send") return Send(context);
  if (command == "receive") return Receive(context);
  if (command == "backup") return Backup(context);
  if (command == "status") return Status(context);
  if (command == "move") return Move(context);
  if (command == "jog") return Jog(context);
  if (command == "reset") return Reset(context);
  if (command == "release") return Release(context);
  if (command == "zero") return Zero(context);
  if (command == "fetch") return Fetch(context);
  return context.report().Finish(2, "unknown command " + command);
}

// A command line that makes no invocation: the message and the usage for people, and with --json
// also the one object that a script reads for every step (the command as far as it can be told).
int RefuseCommandLine(const std::vector<std::string>& args, const std::string& error, Services& services) {
  // With no invocation to go by, the raw arguments are searched: for --json frob x, the command
  // reported is frob and its arguments are x.
  const bool json = std::ranges::find(args, "--json") != args.end();
  const auto command = std::ranges::find_if(args, [](const std::string& arg) { return !arg.starts_with("-"); });
  Report report(json, services.out, services.err, command == args.end() ? std::string() : *command,
                command == args.end() ? std::vector<std::string>() : std::vector<std::string>(command + 1, args.end()));
  report.Finish(2, error);
  services.err << *UsageText() << std::flush;
  return 2;
}

}  // namespace

int RunQtctl(std::vector<std::string> args, Services& services) {
  const base::Result<Invocation> parsed = ParseCommandLine(args);
  if (!parsed) return RefuseCommandLine(args, parsed.error(), services);
  const Invocation& invocation = *parsed;
  if (invocation.command.empty() || invocation.command == "help") {
    // The version is printed only when no command is given; with help the usage comes instead.
    if (invocation.line.version && invocation.command.empty()) {
      services.out << VersionText() << std::flush;
      return 0;
    }
    services.out << *UsageText(invocation.args.empty() ? "" : invocation.args.front()) << std::flush;
    return 0;
  }
  if (invocation.line.help) {
    services.out << *UsageText(invocation.command) << std::flush;
    return 0;
  }
  Report report(invocation.json, services.out, services.err, invocation.command, invocation.given);
  Context context(invocation, report, services);
  return RunCommand(context);
}

}  // namespace qtctl
