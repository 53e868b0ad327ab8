#pragma once
// Runs a batch file with /bin/sh, by its path as one argument: nothing of it is ever parsed as a
// command. The caller hands the terminal over before and takes it back after.
#include "platform/process/command_runner.h"

namespace platform {

class ShellCommandRunner final : public CommandRunner {
 public:
  // The shell's exit status; 128 + n when a signal n ended it; 127 when no shell could be started.
  int RunBatchFile(const std::filesystem::path& path) override;
};

}  // namespace platform
