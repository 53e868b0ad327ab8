#include "tool/editors/editor_file_keys.h"

#include "textkit/input.h"
#include "tool/files/file_dialogs.h"
#include "tool/transfer/block_transfer.h"

namespace tool {

namespace {

void Run(void (*step)()) {
  if (step != nullptr) step();
}

}  // namespace

bool EditorFileKey(platform::KeyCode key, const EditorFileKeys& keys) {
  switch (key) {
    case textkit::KEY_F1:
      keys.show_help();
      return true;
    case textkit::KEY_F2:
      if (ParamFileLoad(keys.kind)) keys.redraw_values();
      return true;
    case textkit::KEY_F3:
      Run(keys.before_save);
      ParamFileSave(keys.kind);
      return true;
    case textkit::KEY_F4:
      if (BlockReceive(keys.kind)) keys.redraw_values();
      return true;
    case textkit::KEY_F5:
      Run(keys.before_send);
      BlockSend(keys.kind);
      return true;
    default:
      return false;
  }
}

}  // namespace tool
