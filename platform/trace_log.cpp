/*
 * Writes serial traffic as text, one line per Record call that has bytes: time, direction mark,
 * hex values and the same bytes as characters.
 */
#include "platform/trace_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

constexpr const char* kSentMark = ">>";
constexpr const char* kReceivedMark = "<<";

// Control and non-ASCII bytes become dots, so a received line feed cannot split a trace line.
char Printable(std::uint8_t byte) { return byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.'; }

}  // namespace

std::unique_ptr<TraceLog> TraceLog::Open(const std::string& path, std::string* error) {
  std::unique_ptr<TraceLog> log(new TraceLog());
  log->file_.open(path, std::ios::out | std::ios::trunc);
  if (!log->file_) {
    *error = "cannot write the trace file " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  log->out_ = &log->file_;
  return log;
}

void TraceLog::Record(TraceDirection direction, std::span<const std::uint8_t> bytes, std::uint64_t time_ms) {
  if (bytes.empty()) return;
  if (!started_) {
    started_ = true;
    start_ms_ = time_ms;
  }
  // Times count from the first recorded bytes: with a start of 1000 ms, 3250 ms prints as 2.250.
  // An earlier time gives 0 instead of wrapping around.
  const std::uint64_t since = time_ms >= start_ms_ ? time_ms - start_ms_ : 0;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%6llu.%03llu", static_cast<unsigned long long>(since / 1000),
                static_cast<unsigned long long>(since % 1000));
  std::string hex, text;
  for (std::uint8_t byte : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, " %02X", byte);
    hex += digits;
    text += Printable(byte);
  }
  *out_ << stamp << ' ' << (direction == TraceDirection::Sent ? kSentMark : kReceivedMark) << hex << "  |"
        << text << "|\n";
  // Flushed per record, so the lines so far are not lost in the stream's buffer if the program
  // crashes.
  out_->flush();
}

}  // namespace platform
