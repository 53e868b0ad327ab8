#pragma once
// The commands on parameter blocks: show, diff, send (with its read-back), receive and backup.
#include "qtctl/context.h"

namespace qtctl {

int Show(Context& context);
int Diff(Context& context);
int Send(Context& context);
int Receive(Context& context);
int Backup(Context& context);

}  // namespace qtctl
