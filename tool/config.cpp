#include "tool/config.h"

namespace tool {

ToolContext& Tool() {
  static ToolContext context;
  return context;
}

bool English() { return Tool().config.language == 'e'; }

}  // namespace tool
