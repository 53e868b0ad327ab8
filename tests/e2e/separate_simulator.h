#pragma once
// qtsim started as a program of its own, serving a link in a scratch directory to one program after
// the other, until this object goes.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace e2e {

class SeparateSimulator {
 public:
  SeparateSimulator(const std::filesystem::path& link, std::vector<std::string> options) {
    options.insert(options.begin(), {QTSIM_PATH, "--link=" + link.string()});
    pid_ = fork();
    if (pid_ == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      std::vector<char*> argv;
      for (auto& option : options) argv.push_back(option.data());
      argv.push_back(nullptr);
      execv(QTSIM_PATH, argv.data());
      _exit(127);
    }
    for (int i = 0; i < 200 && !std::filesystem::is_symlink(link); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~SeparateSimulator() { End(SIGTERM); }
  // As an adapter pulled out: the simulator goes at once, without tidying up, and its device with it.
  void Pull() { End(SIGKILL); }
  SeparateSimulator(const SeparateSimulator&) = delete;
  SeparateSimulator& operator=(const SeparateSimulator&) = delete;

 private:
  void End(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
};

}  // namespace e2e
