#pragma once
// fetch: the recording of the last move, kept as the recorder's recording folder keeps it, with its
// figures and, against limits, the verdict a production line passes or fails an axis by.
#include "qtctl/context.h"

namespace qtctl {

int Fetch(Context& context);

}  // namespace qtctl
