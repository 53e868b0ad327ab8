#pragma once
// Numbers as the curve files write them, so that every value reads back exactly.
#include <string>

namespace controller {

// The shortest plain decimal (no exponent) that reads back as the same float.
void AppendNumber(std::string& out, float value);
void AppendNumber(std::string& out, int value);

}  // namespace controller
