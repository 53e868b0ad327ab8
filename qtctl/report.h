#pragma once
// Where every command's output goes, in one place: result lines for people on standard output, or
// with --json exactly one JSON object on one line (the command, its arguments, ok, the command's
// figures, and on failure the message); messages for people on standard error either way.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "qtctl/json.h"

namespace qtctl {

inline constexpr std::string_view kProgramName = "qtctl";

class Report {
 public:
  Report(bool json, std::ostream& out, std::ostream& err, std::string command, std::vector<std::string> args);

  bool json() const { return json_; }
  // A result line, shown without --json.
  void Line(std::string_view text);
  // A message for people: "qtctl: text" on standard error.
  void Message(std::string_view text);
  // A field of the JSON object, after command, args and ok.
  void Set(std::string_view key, json::Value value);

  // The end of the command: with --json its object (the failure's message in it), else the
  // failure's message on standard error. Gives status back.
  int Finish(int status, std::string_view failure = {});

 private:
  bool json_;
  std::ostream& out_;
  std::ostream& err_;
  std::string command_;
  std::vector<std::string> args_;
  json::Object fields_;
  bool finished_ = false;
};

}  // namespace qtctl
