/*
 * Starts /bin/sh as a child process with the file's path as its single argument, blocks until the
 * child has ended and turns its wait status into one number. Around the fork the parent sets
 * SIGINT and SIGQUIT aside; the child puts the saved actions back before it becomes the shell.
 */
#include "platform/process/real_command_runner.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {

namespace {

constexpr const char* kShell = "/bin/sh";
constexpr int kNoShell = 127;

// A relative name that begins with '-' would be read by the shell as an option.
std::string ShellArgument(const std::filesystem::path& path) {
  std::string name = path.string();
  // A file named "-x.sh" is passed as "./-x.sh".
  if (!name.empty() && name.front() == '-') name.insert(0, "./");
  return name;
}

// While the batch file runs, Ctrl+C and Ctrl+\ belong to it, not to us (as system() does it).
class IgnoredInterrupts {
 public:
  IgnoredInterrupts() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &saved_int_);
    sigaction(SIGQUIT, &ignore, &saved_quit_);
  }
  ~IgnoredInterrupts() {
    sigaction(SIGINT, &saved_int_, nullptr);
    sigaction(SIGQUIT, &saved_quit_, nullptr);
  }
  IgnoredInterrupts(const IgnoredInterrupts&) = delete;
  IgnoredInterrupts& operator=(const IgnoredInterrupts&) = delete;

  // An ignored signal stays ignored across exec, so without this the batch file could not be
  // interrupted from the keyboard.
  void RestoreInChild() const {
    sigaction(SIGINT, &saved_int_, nullptr);
    sigaction(SIGQUIT, &saved_quit_, nullptr);
  }

 private:
  struct sigaction saved_int_ {};
  struct sigaction saved_quit_ {};
};

[[noreturn]] void ExecShell(const std::string& argument, const IgnoredInterrupts& interrupts) {
  interrupts.RestoreInChild();
  std::string shell_name = "sh";
  std::string file = argument;
  char* const argv[] = {shell_name.data(), file.data(), nullptr};
  execv(kShell, argv);
  // Reached only when execv failed; _exit skips the exit handlers and stdio buffers copied from
  // the parent.
  _exit(kNoShell);
}

// An exit with 3 gives 3, an end by SIGKILL (9) gives 128 + 9 = 137.
int StatusOf(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return kNoShell;
}

}  // namespace

int ShellCommandRunner::RunBatchFile(const std::filesystem::path& path) {
  const std::string argument = ShellArgument(path);
  IgnoredInterrupts interrupts;
  const pid_t child = fork();
  if (child < 0) return kNoShell;
  if (child == 0) ExecShell(argument, interrupts);
  int wait_status = 0;
  while (waitpid(child, &wait_status, 0) < 0)
    if (errno != EINTR) return kNoShell;
  return StatusOf(wait_status);
}

}  // namespace platform
