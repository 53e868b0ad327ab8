#pragma once
// A curve record as one JSON object: the receive's result and every field of the record under its
// own name, in the record's order, the arrays cut to the samples the record holds.
#include <string>

#include "controller/curve_record.h"

namespace recorder::acquisition {

std::string CurveJson(const controller::CurveRecord& record, int receive_result);

}  // namespace recorder::acquisition
