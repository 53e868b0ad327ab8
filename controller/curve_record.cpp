/*
 * Makes and empties curve records and owns the shared receive buffer. MakeCurveRecord ends in
 * CurveClear, so making a record wipes the buffer too.
 */
#include "controller/curve_record.h"

namespace controller {

ReceiveBuffer& CurveReceiveBuffer() {
  static ReceiveBuffer buffer{};
  return buffer;
}

std::unique_ptr<CurveRecord> MakeCurveRecord(int curve_index) {
  auto record = std::make_unique<CurveRecord>();
  record->curve_index = static_cast<std::int16_t>(curve_index);
  record->curve_colour = curve_index == 0 ? CURVE_COLOUR_K1 : CURVE_COLOUR_K2;
  CurveClear(*record);
  return record;
}

void CurveClear(CurveRecord& record) {
  CurveReceiveBuffer().fill(0);
  // A fresh record resets every field by its default; only index and colour are carried over.
  CurveRecord cleared;
  cleared.curve_index = record.curve_index;
  cleared.curve_colour = record.curve_colour;
  record = cleared;
}

}  // namespace controller
