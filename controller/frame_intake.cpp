/*
 * Takes one curve frame from a byte source into a record. IntakeFrame empties the shared buffer,
 * ReadFrame fills it, the raw bytes are copied out, and TakeFrame clears or computes the record
 * from the end position.
 */
#include "controller/frame_intake.h"

#include "controller/curve_compute.h"
#include "serial/uart.h"

namespace controller {

std::optional<std::size_t> ReadFrame(ReceiveBuffer& buffer, const FrameByteSource& next,
                                     const HeaderEcho& echo) {
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    const std::uint16_t value = next();
    // Tested on the 16-bit value, since narrowed to a byte a timeout would pass for data.
    if (value == serial::UART_TIMEOUT) return std::nullopt;
    const auto byte = static_cast<std::uint8_t>(value);
    buffer[i] = byte;
    if (i < protocol::CURVE_HEADER_SIZE) echo(byte);
    if (byte == protocol::CURVE_END_SIGN) return i;
  }
  return buffer.size();
}

std::span<const std::uint8_t> RawFrame(const ReceiveBuffer& buffer, std::size_t end) {
  // An end sign at position 9 gives 10 bytes; an end equal to the buffer's size gives the whole
  // buffer.
  return std::span(buffer).first(end < buffer.size() ? end + 1 : buffer.size());
}

void TakeFrame(CurveRecord& record, std::size_t end, LagFormula lag_formula,
               const std::function<void()>& before_compute) {
  const int sample_count = protocol::CurveSampleCount(end);
  if (sample_count < 1) return CurveClear(record);
  before_compute();
  // The count reaches CurveCompute only through the record, so it is set first.
  record.sample_count = static_cast<std::int16_t>(sample_count);
  CurveCompute(record, lag_formula);
}

std::optional<std::vector<std::uint8_t>> IntakeFrame(CurveRecord& record, const FrameByteSource& next,
                                                     const HeaderEcho& echo, LagFormula lag_formula,
                                                     const std::function<void()>& before_compute) {
  ReceiveBuffer& buffer = CurveReceiveBuffer();
  buffer.fill(0);
  const std::optional<std::size_t> end = ReadFrame(buffer, next, echo);
  if (!end) return std::nullopt;
  const std::span<const std::uint8_t> raw = RawFrame(buffer, *end);
  // A copy, because raw is a view of the buffer that TakeFrame may empty.
  std::vector<std::uint8_t> frame(raw.begin(), raw.end());
  TakeFrame(record, *end, lag_formula, before_compute);
  return frame;
}

}  // namespace controller
