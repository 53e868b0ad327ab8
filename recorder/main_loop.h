#pragma once
// The recorder's whole interactive life in graphics mode: graphics and the mouse, the two curve
// records, the start screen, the greeting of the controller, then every click or key turned into
// one soft-key action until the user confirms the end.
#include <array>
#include <cstddef>
#include <functional>

#include "controller/curve_record.h"
#include "recorder/acquisition/move_review.h"
#include "recorder/profile.h"

namespace controller {
class CurveRecordDir;
}  // namespace controller

namespace recorder {

namespace acquisition {
class MoveLog;
}  // namespace acquisition

struct MainLoopSetup {
  const RecorderProfile& profile;
  char language = 'd';
  // Where every received curve is also kept (--record-dir); none without it.
  const controller::CurveRecordDir* record_dir = nullptr;
  // The move figures' window (the F9 window, the automatic run) and the limits each move of the
  // automatic run is checked against; the log of its moves in the recording folder.
  acquisition::FigureSettings figures{};
  acquisition::MoveLog* move_log = nullptr;
  // Whether this many more bytes of memory can be had: asked before the curve records and the
  // kept screen regions are made and for the room a second curve needs. On this system memory
  // does not run out that way; tests let it fail to show the one-curve start and the end for lack
  // of memory.
  std::function<bool(std::size_t bytes)> memory_available = [](std::size_t) { return true; };
  // Curves opened at start-up (--open) for K1 and K2: present from the start, the first of them
  // shown.
  std::array<const controller::CurveRecord*, 2> opened{};
};

// 0 when graphics could not start; 1 when the program ends: the user confirmed the end (the
// controller was told, the text mode is back) or memory for the start was missing (the message
// stands on the terminal after the graphics ended).
int MainLoop(const MainLoopSetup& setup);

}  // namespace recorder
