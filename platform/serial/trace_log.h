#pragma once
// A timestamped log of serial traffic: one line per byte or per burst read at once, with the time in
// microseconds, the direction, the bytes in hex and as characters; and notes on the line itself
// (which latency mode the device runs in). Written as it happens, so a crash loses nothing.
#include <cstdint>
#include <fstream>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"

namespace platform {

enum class TraceDirection {
  Sent,  // by the program that keeps the log
  Received,
};

class TraceLog {
 public:
  // A fresh log file, or a failure naming the file and the cause.
  static base::Result<std::unique_ptr<TraceLog>> Open(const std::string& path);
  explicit TraceLog(std::ostream& out) : out_(&out) {}

  // time_us on any monotonic scale; the log shows it in seconds from its first line.
  void Record(TraceDirection direction, std::span<const std::uint8_t> bytes, std::uint64_t time_us);
  void Note(std::string_view text, std::uint64_t time_us);

 private:
  TraceLog() = default;
  void Stamp(std::uint64_t time_us);

  std::ofstream file_;
  std::ostream* out_ = nullptr;
  bool started_ = false;
  std::uint64_t start_us_ = 0;
};

}  // namespace platform
