/*
 * Writes serial traffic and notes as text lines, each led by a time relative to the first line.
 * Record and Note both go through Stamp, which fixes that zero point on its first call, and both
 * flush after their line.
 */
#include "platform/serial/trace_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

constexpr const char* kSentMark = ">>";
constexpr const char* kReceivedMark = "<<";
constexpr const char* kNoteMark = "--";

char Printable(std::uint8_t byte) { return byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.'; }

}  // namespace

base::Result<std::unique_ptr<TraceLog>> TraceLog::Open(const std::string& path) {
  std::unique_ptr<TraceLog> log(new TraceLog());
  log->file_.open(path, std::ios::out | std::ios::trunc);
  if (!log->file_) return base::Failure{"cannot write the trace file " + path + ": " + std::strerror(errno)};
  // out_ points into the same heap object, so it stays valid when the unique_ptr is moved.
  log->out_ = &log->file_;
  return log;
}

void TraceLog::Stamp(std::uint64_t time_us) {
  if (!started_) {
    started_ = true;
    start_us_ = time_us;
  }
  // A first line at 2500000 us and a later one at 3750042 give 1250042, printed as 1.250042; a
  // time before the first shows as 0.
  const std::uint64_t since = time_us >= start_us_ ? time_us - start_us_ : 0;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%6llu.%06llu", static_cast<unsigned long long>(since / 1'000'000),
                static_cast<unsigned long long>(since % 1'000'000));
  *out_ << stamp << ' ';
}

// Sending 0x41 0x0D gives ">> 41 0D  |A.|" after the stamp.
void TraceLog::Record(TraceDirection direction, std::span<const std::uint8_t> bytes, std::uint64_t time_us) {
  if (bytes.empty()) return;
  std::string hex, text;
  for (std::uint8_t byte : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, " %02X", byte);
    hex += digits;
    text += Printable(byte);
  }
  Stamp(time_us);
  *out_ << (direction == TraceDirection::Sent ? kSentMark : kReceivedMark) << hex << "  |" << text << "|\n";
  out_->flush();
}

void TraceLog::Note(std::string_view text, std::uint64_t time_us) {
  Stamp(time_us);
  *out_ << kNoteMark << ' ' << text << '\n';
  out_->flush();
}

}  // namespace platform
