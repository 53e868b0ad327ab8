#pragma once
// The control screen's commands from a shell: status, move, jog, reset, release and zero.
#include "qtctl/context.h"

namespace qtctl {

int Status(Context& context);
int Move(Context& context);
int Jog(Context& context);
int Reset(Context& context);
int Release(Context& context);
int Zero(Context& context);

}  // namespace qtctl
