#pragma once
// The automatic run: random moves to random targets with a pause between them, until a key or a
// mouse press stops it or a command fails.

namespace tool {

void ControlAutomaticRun();

}  // namespace tool
