#pragma once
// Runs a batch file through the system's command interpreter and waits for it.
#include <filesystem>

namespace platform {

class CommandRunner {
 public:
  virtual ~CommandRunner() = default;
  // Runs the file at path by its path (never through a command string), waits, gives the exit status.
  virtual int RunBatchFile(const std::filesystem::path& path) = 0;
};

}  // namespace platform
