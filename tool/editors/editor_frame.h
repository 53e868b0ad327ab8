#pragma once
// What every editor screen shares around its fields: the full-screen window with title, the two
// rules and the status line (file name, controller version), built on the first entry only and
// then hidden and shown again, so that the screen keeps what the user left on it. The window goes
// with its EditorWindow: an editor keeps it in its session's memory, a screen that starts afresh
// each time holds it for its run only.
#include <functional>
#include <optional>
#include <string_view>

#include "protocol/blocks.h"
#include "textkit/window.h"

namespace tool {

// Interior places of the frame.
inline constexpr int kEditorStatusRow = 20;
inline constexpr int kEditorVersionColumn = 70;

struct EditorFrame {
  std::string_view title;            // CP437
  // The block whose file name and extension the status line shows; a screen without a file has none.
  std::optional<protocol::BlockKind> kind;
  std::string_view version_label;    // CP437, at column 59 of the status line
  std::optional<int> title_column;   // centred on column 40 when not given
};

// Writes the controller's software version into the status line of the active editor window.
void EditorShowDeviceVersion();

// The one window of an editor screen.
class EditorWindow {
 public:
  // The first entry builds the frame and then the screen's own contents (build_contents draws into
  // the new window); a later entry shows the kept window again and rewrites the controller version.
  // Either way the window's text cursor is on afterwards.
  void Enter(const EditorFrame& frame, const std::function<void()>& build_contents);
  // Takes the window off the screen; its contents are kept for the next entry.
  void Leave();

 private:
  textkit::ScopedWindow window_;
};

}  // namespace tool
