#pragma once
// A program's --trace file read back: one line per burst of bytes the PC sent (>>) or received (<<),
// the stamp first, the bytes in hex, their text after "  |"; note lines (such as the latency mode)
// are passed over.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace recorder::testing {

struct TraceLine {
  bool sent;
  std::vector<std::uint8_t> bytes;
};

inline std::vector<TraceLine> ReadTrace(const std::filesystem::path& file) {
  std::vector<TraceLine> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line.substr(0, line.find("  |")));
    std::string stamp, mark, hex;
    words >> stamp >> mark;
    if (mark != ">>" && mark != "<<") continue;
    TraceLine parsed{mark == ">>", {}};
    while (words >> hex) parsed.bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex, nullptr, 16)));
    lines.push_back(std::move(parsed));
  }
  return lines;
}

// Every byte that went the one way, in order.
inline std::vector<std::uint8_t> BytesOneWay(const std::filesystem::path& file, bool sent) {
  std::vector<std::uint8_t> bytes;
  for (const TraceLine& line : ReadTrace(file))
    if (line.sent == sent) bytes.insert(bytes.end(), line.bytes.begin(), line.bytes.end());
  return bytes;
}

// Every byte the program sent, and every byte it received, in order.
inline std::vector<std::uint8_t> SentBytes(const std::filesystem::path& file) {
  return BytesOneWay(file, true);
}
inline std::vector<std::uint8_t> ReceivedBytes(const std::filesystem::path& file) {
  return BytesOneWay(file, false);
}

inline bool Contains(const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& part) {
  return std::search(bytes.begin(), bytes.end(), part.begin(), part.end()) != bytes.end();
}

// Waits while the running program writes its trace until it has sent the bytes; false when it
// did not within the time given.
inline bool WaitUntilSent(const std::filesystem::path& file, const std::vector<std::uint8_t>& part,
                          std::chrono::seconds within) {
  const auto until = std::chrono::steady_clock::now() + within;
  while (!Contains(SentBytes(file), part)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace recorder::testing
