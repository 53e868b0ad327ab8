#include "base/program_end.h"

#include <ostream>

namespace base {

namespace {

// Also when the body ends by an exception other than ProgramExit, which goes on to the caller.
class GiveBackAtEnd {
 public:
  explicit GiveBackAtEnd(const std::function<void()>& give_back) : give_back_(give_back) {}
  ~GiveBackAtEnd() { give_back_(); }
  GiveBackAtEnd(const GiveBackAtEnd&) = delete;
  GiveBackAtEnd& operator=(const GiveBackAtEnd&) = delete;

 private:
  const std::function<void()>& give_back_;
};

}  // namespace

int RunProgram(const std::function<int()>& body, const std::function<void()>& give_back) {
  const GiveBackAtEnd at_end(give_back);
  try {
    return body();
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

int Print(std::ostream& stream, std::string_view text, int status) {
  stream << text << std::flush;
  return status;
}

}  // namespace base
