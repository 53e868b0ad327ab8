#pragma once
// The recorder draws its screens with the plot kit: the kit's layer, boxes and plots are used
// under the recorder's own names, as they were before other programs came to need them.
namespace plotkit {}

namespace recorder {
using namespace plotkit;
}  // namespace recorder
