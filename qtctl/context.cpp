#include "qtctl/context.h"

#include <ostream>

#include "qtctl/block_commands.h"
#include "qtctl/control_commands.h"
#include "qtctl/fetch_command.h"
#include "serial/uart.h"

namespace qtctl {

Context::Context(const Invocation& invocation, Report& report, Services& services)
    : invocation_(invocation), report_(report), services_(services) {}

Context::~Context() = default;

base::Status Context::OpenLine() {
  if (!opened_) {
    opened_ = true;
    opened_line_ = Open();
  }
  if (!opened_line_) return opened_line_;
  return serial::UartLineLost().empty() ? base::Status{} : base::Failure{serial::UartLineLost()};
}

base::Status Context::Open() {
  base::Result<platform::SerialPort*> port = services_.port(invocation_.line, model().address_char);
  if (!port) return base::Failure{port.error()};
  uart_ = std::make_unique<serial::UartSession>(**port, services_.clock, serial::kRecorderReceiveCapacity,
                                                static_cast<std::uint16_t>(model().serial_timeout_tenths));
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

}  // namespace

int RunQtctl(std::vector<std::string> args, Services& services) {
  const base::Result<Invocation> parsed = ParseCommandLine(std::move(args));
  if (!parsed) {
    services.err << kProgramName << ": " << parsed.error() << '\n' << *UsageText() << std::flush;
    return 2;
  }
  const Invocation& invocation = *parsed;
  if (invocation.command.empty() || invocation.command == "help") {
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
