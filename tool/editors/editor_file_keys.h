#pragma once
// The function keys every editor shares: F1 its key help, F2 load and F3 save of its parameter file,
// F4 receive from and F5 send to the controller.
#include "platform/terminal/key_codes.h"
#include "protocol/blocks.h"

namespace tool {

struct EditorFileKeys {
  protocol::BlockKind kind;
  void (*show_help)();
  void (*redraw_values)();             // after a load or receive that took
  void (*before_save)() = nullptr;     // brings the block into shape for the file
  void (*before_send)() = nullptr;     // ... and for the controller
};

// Handles key when it is one of F1 to F5; false for any other key.
bool EditorFileKey(platform::KeyCode key, const EditorFileKeys& keys);

}  // namespace tool
