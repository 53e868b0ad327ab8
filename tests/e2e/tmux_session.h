#pragma once
// A program running in its own tmux server, on a window of 80 x 25 with no escape delay (tmux's
// defaults are 80 x 24 and 500 ms), so that a test can type keys and read the screen as a user
// would see it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/scratch_folder.h"

namespace e2e {

// Runs a command line and gives what it printed; the words are quoted for the shell one by one.
inline std::string Quote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline std::string RunAndRead(const std::vector<std::string>& words, int* status = nullptr) {
  std::string command;
  for (const auto& word : words) command += Quote(word) + " ";
  command += "2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  std::array<char, 4096> buffer{};
  while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int rc = pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return output;
}

class TmuxSession {
 public:
  // Starts `program args...` in directory dir. The shell around the program writes the program's
  // exit status into a file of the session's own, so that the status never depends on when tmux
  // gets round to noticing that its pane has ended (on a loaded machine that can take long).
  TmuxSession(const std::vector<std::string>& program_and_args, const std::filesystem::path& dir)
      : socket_("e2e-" + std::to_string(getpid()) + "-" + std::to_string(counter()++)) {
    const std::string status = exit_status_file().string();
    std::string command = "cd " + Quote(dir.string()) + " &&";
    for (const auto& word : program_and_args) command += " " + Quote(word);
    // Written whole and then renamed: a reader never sees a half-written status.
    command += "; echo $? > " + Quote(status + ".new") + " && mv " + Quote(status + ".new") + " " +
               Quote(status);
    Tmux({"-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "-s", "t", "env", "TERM=xterm-256color",
          "LANG=C.UTF-8", "sh", "-c", command});
    Tmux({"set-option", "-g", "escape-time", "0"});
    Tmux({"set-option", "-g", "remain-on-exit", "on"});
    Tmux({"set-hook", "-g", "alert-bell", "run-shell " + Quote("echo >> " + Quote(bell_file().string()))});
  }
  ~TmuxSession() { Tmux({"kill-server"}); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Keys in tmux's send-keys names ("Enter", "Escape", "F5", "Down") or literal text.
  void Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> words{"send-keys", "-t", "t"};
    words.insert(words.end(), keys.begin(), keys.end());
    Tmux(words);
  }
  void Text(const std::string& text) { Tmux({"send-keys", "-t", "t", "-l", text}); }

  // The program's key loops discard keys typed ahead, and a screen can show before its loop waits:
  // after a key, or after a screen has come, give the program time to reach its wait.
  void Settle() { std::this_thread::sleep_for(std::chrono::milliseconds(250)); }

  std::string Screen() { return Tmux({"capture-pane", "-p", "-t", "t"}); }

  // Waits (up to 15 s of real time) until the screen shows text, then settles; the screen then.
  bool WaitFor(const std::string& text, std::string* screen_out = nullptr) {
    std::string screen;
    for (int i = 0; i < 300; ++i) {
      screen = Screen();
      if (screen.find(text) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const bool found = screen.find(text) != std::string::npos;
    if (found) {
      Settle();
      screen = Screen();  // the whole screen: it may still have been drawing when the text came
    }
    if (screen_out != nullptr) *screen_out = screen;
    return found;
  }

  // How many times the program has rung the terminal's bell (its tones) so far.
  int Bells() const {
    std::ifstream in(bell_file());
    int bells = 0;
    for (std::string line; std::getline(in, line);) ++bells;
    return bells;
  }

  // The program's exit status once it has ended (up to 15 s), -1 while it still runs.
  int WaitForExit() {
    for (int i = 0; i < 300; ++i) {
      std::ifstream in(exit_status_file());
      int status = -1;
      if (in >> status) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return -1;
  }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::string Tmux(std::vector<std::string> words) {
    words.insert(words.begin(), {"tmux", "-L", socket_});
    return RunAndRead(words);
  }

  std::filesystem::path exit_status_file() const { return status_dir_.path() / "exit-status"; }
  std::filesystem::path bell_file() const { return status_dir_.path() / "bells"; }

  std::string socket_;
  testing_support::ScratchFolder status_dir_;
};

// In qtam2 (English): from the main menu into the switch-point editor, and one send from there
// that must succeed, acknowledged. False, with the screen, when a step did not come.
inline bool SendFromSwitchPointEditor(TmuxSession& session, std::string* screen) {
  if (!session.WaitFor("M A I N M E N U", screen)) return false;
  session.Keys({"Down"});
  session.Settle();
  session.Keys({"Down"});
  session.Settle();
  session.Keys({"Enter"});
  if (!session.WaitFor("S W I T C H P O I N T S", screen)) return false;
  session.Keys({"F5"});
  if (!session.WaitFor("Data Transmission OK", screen)) return false;
  session.Keys({"Enter"});
  session.Settle();
  return true;
}

}  // namespace e2e
