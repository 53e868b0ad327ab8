// qtsim: a simulated controller on a pseudo-terminal, or on a TCP port.
#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "platform/serial/network_address.h"
#include "platform/serial/real_pty.h"
#include "platform/serial/serial_devices.h"
#include "platform/serial/tcp_socket.h"
#include "sim/command_line.h"
#include "sim/engine.h"
#include "sim/host.h"
#include "sim/pty_hop.h"

namespace {

constexpr int kBadUsage = 2;

volatile std::sig_atomic_t stop_requested = 0;

void OnStopSignal(int) { stop_requested = 1; }

void InstallStopHandlers() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: the poll must come back so the loop sees the flag. A hang-up is the closing of
  // the terminal qtsim was started from: it ends as Ctrl+C would, its link removed.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

// Makes path a symbolic link to target; an existing symbolic link is replaced, anything else is
// left alone.
bool MakeLink(const std::string& path, const std::string& target, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto status = fs::symlink_status(path, ec);
  if (fs::exists(status)) {
    if (!fs::is_symlink(status)) {
      *error = path + " exists and is no symbolic link; it is left as it is";
      return false;
    }
    fs::remove(path, ec);
  }
  fs::create_symlink(target, path, ec);
  if (ec) *error = "cannot make the link " + path + ": " + ec.message();
  return !ec;
}

// The raw frame of --curve-file, as it is to go on the line; false with *error when it cannot be
// read or is empty.
bool ReadCurveFile(const std::string& path, std::vector<std::uint8_t>* frame, std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    *error = "the curve file " + path + " is no readable file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (in) frame->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in)
    *error = "cannot read the curve file " + path;
  else if (frame->empty())
    *error = "the curve file " + path + " is empty";
  return error->empty();
}

void RemoveOwnLink(const std::string& path, const std::string& target) {
  std::error_code ec;
  if (std::filesystem::is_symlink(path, ec) && std::filesystem::read_symlink(path, ec) == target)
    std::filesystem::remove(path, ec);
}

sim::HostConfig HostConfigOf(const sim::QtsimCommandLine& line) {
  sim::HostConfig config;
  config.line_speed = line.options.line_speed;
  config.trace_path = line.trace_path;
  config.exit_on_hangup = line.once;
  return config;
}

// Prints the address a program's --device takes, with the port the kernel chose for port 0.
int ServeOnTcp(const sim::QtsimCommandLine& line, sim::Engine& engine) {
  std::string error;
  const int listening = platform::ListenTcp(*line.listen, &error);
  if (listening < 0) {
    std::fprintf(stderr, "qtsim: %s\n", error.c_str());
    return 1;
  }
  const platform::NetworkAddress address{platform::NetworkProtocol::Raw, platform::LocalAddress(listening)};
  std::printf("%s\n", address.Url().c_str());
  std::fflush(stdout);
  const int status = sim::ServeTcpHost(listening, engine, HostConfigOf(line), &stop_requested, &error);
  if (status != 0) std::fprintf(stderr, "qtsim: %s\n", error.c_str());
  close(listening);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  std::string error;
  const auto line = sim::ParseQtsimCommandLine(args, &error);
  if (!line) {
    std::fprintf(stderr, "qtsim: %s\n%.*s", error.c_str(), static_cast<int>(sim::kQtsimUsage.size()),
                 sim::kQtsimUsage.data());
    return kBadUsage;
  }
  if (line->help) {
    std::fwrite(sim::kQtsimUsage.data(), 1, sim::kQtsimUsage.size(), stdout);
    return 0;
  }
  if (line->version) {
    std::fwrite(sim::kQtsimVersion.data(), 1, sim::kQtsimVersion.size(), stdout);
    return 0;
  }
  if (line->list_devices) {
    std::fputs(platform::SerialDeviceListing().c_str(), stdout);
    return 0;
  }
  sim::Options options = line->options;
  if (!line->curve_file.empty() && !ReadCurveFile(line->curve_file, &options.curve_frame, &error)) {
    std::fprintf(stderr, "qtsim: %s\n", error.c_str());
    return 1;
  }
  InstallStopHandlers();
  if (line->listen) {
    sim::Engine engine(options);
    return ServeOnTcp(*line, engine);
  }
  auto pty = platform::RealPty::Open(&error);
  if (!pty) {
    std::fprintf(stderr, "qtsim: %s\n", error.c_str());
    return 1;
  }
  // Before anyone has the path: none of a program's bytes may meet the measuring ones.
  const sim::PtyHop hop = line->options.line_speed ? sim::MeasurePtyHop(*pty) : sim::PtyHop{};
  if (!line->link_path.empty() && !MakeLink(line->link_path, pty->slave_path(), &error)) {
    std::fprintf(stderr, "qtsim: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", pty->slave_path().c_str());
  std::fflush(stdout);

  sim::Engine engine(options);
  sim::HostConfig config = HostConfigOf(*line);
  config.hop = hop;
  const int status = sim::ServeHost(*pty, engine, config, &stop_requested, &error);
  if (status != 0) std::fprintf(stderr, "qtsim: %s\n", error.c_str());
  if (!line->link_path.empty()) RemoveOwnLink(line->link_path, pty->slave_path());
  return status;
}
