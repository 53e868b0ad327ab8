/*
 * Looks up the run's settings through the current session on each call.
 */
#include "tool/config.h"

#include "tool/session.h"

namespace tool {

ToolContext& Tool() { return Session().context; }

bool English() { return Tool().config.language == 'e'; }

}  // namespace tool
