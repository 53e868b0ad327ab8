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
base::Status MakeLink(const std::string& path, const std::string& target) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto status = fs::symlink_status(path, ec);
  if (fs::exists(status)) {
    if (!fs::is_symlink(status))
      return base::Failure{path + " exists and is no symbolic link; it is left as it is"};
    fs::remove(path, ec);
  }
  fs::create_symlink(target, path, ec);
  if (ec) return base::Failure{"cannot make the link " + path + ": " + ec.message()};
  return {};
}

// The raw frame of --curve-file, as it is to go on the line; a failure when it cannot be read or
// is empty.
base::Result<std::vector<std::uint8_t>> ReadCurveFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec))
    return base::Failure{"the curve file " + path + " is no readable file"};
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> frame;
  if (in) frame.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in) return base::Failure{"cannot read the curve file " + path};
  if (frame.empty()) return base::Failure{"the curve file " + path + " is empty"};
  return frame;
}

int Refuse(const std::string& why) {
  std::fprintf(stderr, "qtsim: %s\n", why.c_str());
  return 1;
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
  const base::Result<int> listened = platform::ListenTcp(*line.listen);
  if (!listened) return Refuse(listened.error());
  const int listening = *listened;
  std::string error;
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
  if (!line->curve_file.empty()) {
    base::Result<std::vector<std::uint8_t>> frame = ReadCurveFile(line->curve_file);
    if (!frame) return Refuse(frame.error());
    options.curve_frame = std::move(*frame);
  }
  InstallStopHandlers();
  if (line->listen) {
    sim::Engine engine(options);
    return ServeOnTcp(*line, engine);
  }
  const base::Result<std::unique_ptr<platform::RealPty>> opened = platform::RealPty::Open();
  if (!opened) return Refuse(opened.error());
  platform::RealPty* pty = opened->get();
  // Before anyone has the path: none of a program's bytes may meet the measuring ones.
  const sim::PtyHop hop = line->options.line_speed ? sim::MeasurePtyHop(*pty) : sim::PtyHop{};
  if (!line->link_path.empty()) {
    if (const base::Status linked = MakeLink(line->link_path, pty->slave_path()); !linked)
      return Refuse(linked.error());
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
