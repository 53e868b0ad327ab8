#pragma once
// A real ser2net in front of a serial device, for the tests of lines behind a serial device server:
// a configuration written into a scratch folder with a telnet(rfc2217) and a raw tcp accepter on
// free loopback ports, the server started in the foreground and ended when this object goes. Its
// ports are known to listen before the constructor returns.
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace testing_support {

class Ser2net {
 public:
  // chardelay as ser2net has it by default: each byte from the device held back for a few
  // character times in the hope of more; off, as a line that waits for every echo wants it.
  Ser2net(const std::filesystem::path& dir, const std::filesystem::path& device, bool chardelay = false)
      : dir_(dir), telnet_port_(FreePort()), raw_port_(FreePort()) {
    std::ofstream(dir_ / "ser2net.yaml") << Configuration(device, chardelay);
    Start();
  }
  ~Ser2net() { End(SIGTERM); }
  Ser2net(const Ser2net&) = delete;
  Ser2net& operator=(const Ser2net&) = delete;

  std::string rfc2217_url() const { return "rfc2217://127.0.0.1:" + std::to_string(telnet_port_); }
  std::string socket_url() const { return "socket://127.0.0.1:" + std::to_string(raw_port_); }
  std::string HostPortOf(const std::string& url) const { return url.substr(url.find("//") + 2); }

  // As a server that crashes or is killed: its connections end at once.
  void Kill() { End(SIGKILL); }
  // The same configuration again, on the same ports.
  void Start() {
    pid_ = fork();
    if (pid_ == 0) {
      const int null = open("/dev/null", O_RDWR);
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      // -n: in the foreground; -u: no UUCP lock files, the device is the test's own.
      execl(kProgram, kProgram, "-n", "-u", "-c", (dir_ / "ser2net.yaml").c_str(), "-P",
            (dir_ / "ser2net.pid").c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (const int port : {telnet_port_, raw_port_}) WaitUntilAccepting(port);
  }

 private:
  static constexpr const char* kProgram = "/usr/sbin/ser2net";

  std::string Configuration(const std::filesystem::path& device, bool chardelay) const {
    const auto connection = [&](const char* name, const std::string& accepter) {
      return std::string("connection: &") + name + "\n  accepter: " + accepter + "\n  connector: serialdev," +
             device.string() +
             ",9600e81,local\n  options:\n    chardelay: " + (chardelay ? "true" : "false") + "\n";
    };
    return connection("rfc2217", "telnet(rfc2217),tcp,127.0.0.1," + std::to_string(telnet_port_)) +
           connection("raw", "tcp,127.0.0.1," + std::to_string(raw_port_));
  }

  // A port the kernel had free a moment ago.
  static int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
  }

  // Up to 20 s on a loaded machine. The kernel's table of sockets is read rather than a connection
  // tried: ser2net holds its device for a moment after a connection has closed, and turns away a
  // connection to its other port meanwhile ("Port's device already in use").
  static void WaitUntilAccepting(int port) {
    char listening[32];
    std::snprintf(listening, sizeof listening, "0100007F:%04X 00000000:0000 0A", port);
    for (int attempt = 0; attempt < 400; ++attempt) {
      std::ifstream table("/proc/net/tcp");
      const std::string sockets{std::istreambuf_iterator<char>(table), std::istreambuf_iterator<char>()};
      if (sockets.find(listening) != std::string::npos) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  void End(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  std::filesystem::path dir_;
  int telnet_port_;
  int raw_port_;
  pid_t pid_ = -1;
};

}  // namespace testing_support
