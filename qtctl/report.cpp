/*
 * Prints a command's result lines as they come, or gathers its fields and prints them as one JSON
 * line at the end. Finish must therefore come last: a field set after it is never printed.
 */
#include "qtctl/report.h"

#include <ostream>

namespace qtctl {

Report::Report(bool json, std::ostream& out, std::ostream& err, std::string command,
               std::vector<std::string> args)
    : json_(json), out_(out), err_(err), command_(std::move(command)), args_(std::move(args)) {}

void Report::Line(std::string_view text) {
  if (!json_) out_ << text << '\n' << std::flush;
}

void Report::Message(std::string_view text) { err_ << kProgramName << ": " << text << '\n' << std::flush; }

void Report::Set(std::string_view key, json::Value value) { fields_.Add(key, std::move(value)); }

int Report::Finish(int status, std::string_view failure) {
  // A second call prints nothing and merely hands back the status it was given.
  if (finished_) return status;
  finished_ = true;
  if (!failure.empty()) Message(failure);
  if (!json_) return status;
  json::Object object;
  object.Add("command", json::String(command_))
      .Add("args", json::Strings(args_))
      .Add("ok", json::Bool(status == 0));
  object.Add("status", json::Number(status));
  std::string text = object.Text();
  const std::string fields = fields_.Text();
  // Two objects are joined as text: {"ok":true} loses its closing brace, {"n":5} its opening one,
  // giving {"ok":true,"n":5}. A size of 2 is the empty {}, which would leave a stray comma.
  if (fields.size() > 2) text = text.substr(0, text.size() - 1) + ',' + fields.substr(1);
  if (!failure.empty())
    text = text.substr(0, text.size() - 1) + ",\"message\":" + json::String(failure) + '}';
  out_ << text << '\n' << std::flush;
  return status;
}

}  // namespace qtctl
