#pragma once
// The rules by which a curve frame is taken in, the same for a frame from the line and one from a
// file: the byte loop up to the end sign or the full buffer, the sample count, and clearing or
// computing the record.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "controller/acquisition_profile.h"
#include "controller/curve_record.h"

namespace controller {

// The next byte of the frame (0 .. 255), or serial::UART_TIMEOUT when none came.
using FrameByteSource = std::function<std::uint16_t()>;
// Sends a header byte back; the samples are not echoed.
using HeaderEcho = std::function<void(std::uint8_t)>;

// Stores byte after byte at positions 0, 1, … of the cleared buffer, echoing the header bytes,
// until the end sign is stored or the buffer is full. The end's position (the end sign's, or the
// buffer's size), or nothing when a byte did not come.
std::optional<std::size_t> ReadFrame(ReceiveBuffer& buffer, const FrameByteSource& next,
                                     const HeaderEcho& echo);

// The frame as it came: through the end sign, or the whole full buffer.
std::span<const std::uint8_t> RawFrame(const ReceiveBuffer& buffer, std::size_t end);

// With the frame's end at `end`: a frame without a usable sample clears the record; otherwise
// before_compute runs and the curves are computed from the receive buffer.
void TakeFrame(CurveRecord& record, std::size_t end, LagFormula lag_formula,
               const std::function<void()>& before_compute);

// The whole intake: the frame read into the cleared receive buffer and taken into the record. The
// frame as it came, kept before an empty frame's clear empties the buffer; or nothing, the record
// untouched, when a byte did not come.
std::optional<std::vector<std::uint8_t>> IntakeFrame(CurveRecord& record, const FrameByteSource& next,
                                                     const HeaderEcho& echo, LagFormula lag_formula,
                                                     const std::function<void()>& before_compute);

}  // namespace controller
