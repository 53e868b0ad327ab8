#pragma once
// A private X server for the window tests: Xvfb on a display number it picks itself (so tests on
// one machine never share one), ended with the test. X tools (xdotool, xwininfo, ImageMagick's
// import) run against it; a program under test is started on it with its output in files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace e2e {

class XServer {
 public:
  static constexpr int kWidth = 1600;
  static constexpr int kHeight = 1200;

  XServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      const std::string screen = std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    display_ = ReadDisplayNumber(fds[0]);
    close(fds[0]);
  }
  ~XServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N", or empty when Xvfb did not start (not installed, or it failed).
  const std::string& display() const { return display_; }

  // Runs an X tool on this display and gives what it printed.
  std::string Tool(std::vector<std::string> words, int* status = nullptr) const {
    words.insert(words.begin(), {"env", "DISPLAY=" + display_});
    return RunAndRead(words, status);
  }

  // The id of the first window with that name, waiting up to the time given; empty if none came.
  std::string WaitForWindow(const std::string& name, std::chrono::milliseconds within) const {
    const auto until = std::chrono::steady_clock::now() + within;
    do {
      int status = -1;
      std::string id = Tool({"xdotool", "search", "--name", "^" + name + "$"}, &status);
      if (status == 0 && !id.empty()) return id.substr(0, id.find('\n'));
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < until);
    return {};
  }

  struct Geometry {
    int x = -1, y = -1, width = -1, height = -1;
  };
  Geometry WindowGeometry(const std::string& id) const {
    const std::string info = Tool({"xwininfo", "-id", id});
    Geometry g;
    g.x = Field(info, "Absolute upper-left X:");
    g.y = Field(info, "Absolute upper-left Y:");
    g.width = Field(info, "Width:");
    g.height = Field(info, "Height:");
    return g;
  }

  // The window's content as 8-bit RGB triples, row by row; empty when the capture failed.
  std::vector<std::uint8_t> Screenshot(const std::string& id, const std::filesystem::path& file) const {
    Tool({"import", "-window", id, "-depth", "8", "rgb:" + file.string()});
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  static std::string ReadDisplayNumber(int fd) {
    std::string number;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 10'000) > 0) {
      char c = 0;
      if (read(fd, &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    return number.empty() ? std::string() : ":" + number;
  }

  static int Field(const std::string& text, const std::string& name) {
    const auto at = text.find(name);
    return at == std::string::npos ? -1 : std::stoi(text.substr(at + name.size()));
  }

  pid_t pid_ = -1;
  std::string display_;
};

// A program started on an X display with standard input from /dev/null, its output kept in files.
class ProgramOnDisplay {
 public:
  ProgramOnDisplay(const std::vector<std::string>& argv, const std::string& display,
                   const std::filesystem::path& dir)
      : out_(dir / "stdout.txt"), err_(dir / "stderr.txt") {
    pid_ = fork();
    if (pid_ != 0) return;
    setenv("DISPLAY", display.c_str(), 1);
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    dup2(open(out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
    dup2(open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  ~ProgramOnDisplay() {
    if (pid_ <= 0 || finished_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  ProgramOnDisplay(const ProgramOnDisplay&) = delete;
  ProgramOnDisplay& operator=(const ProgramOnDisplay&) = delete;

  // The exit status once the program ended within the time given.
  std::optional<int> WaitForExit(std::chrono::milliseconds within) {
    const auto until = std::chrono::steady_clock::now() + within;
    do {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        finished_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < until);
    return std::nullopt;
  }

  std::string Out() const { return Read(out_); }
  std::string Err() const { return Read(err_); }

 private:
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::filesystem::path out_, err_;
  pid_t pid_ = -1;
  bool finished_ = false;
};

}  // namespace e2e
