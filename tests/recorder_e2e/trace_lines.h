#pragma once
// A program's --trace file read back: one line per burst of bytes the PC sent (>>) or received (<<),
// the stamp first, the bytes in hex, their text after "  |"; note lines (such as the latency mode)
// are passed over.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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

// Every byte the program sent, in order.
inline std::vector<std::uint8_t> SentBytes(const std::filesystem::path& file) {
  std::vector<std::uint8_t> sent;
  for (const TraceLine& line : ReadTrace(file))
    if (line.sent) sent.insert(sent.end(), line.bytes.begin(), line.bytes.end());
  return sent;
}

}  // namespace recorder::testing
