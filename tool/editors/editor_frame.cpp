#include "tool/editors/editor_frame.h"

#include <string>

#include "base/cp437.h"
#include "textkit/vio.h"
#include "tool/config.h"
#include "tool/parameter_blocks.h"

namespace tool {
namespace {

constexpr int kRuleLength = 78;
constexpr std::uint8_t kRuleChar = 0xC4;  // '─'
constexpr int kFileLabelColumn = 2;
constexpr int kFileNameColumn = 13;
constexpr int kVersionLabelColumn = 59;

void DrawTitle(const EditorFrame& frame) {
  const int column = frame.title_column.value_or(40 - static_cast<int>(frame.title.size()) / 2);
  textkit::ViewPutString(column, 0, frame.title);
}

void DrawRules() {
  textkit::ViewFillRectChar(0, 1, kRuleLength, 1, kRuleChar);
  textkit::ViewFillRectChar(0, 19, kRuleLength, 1, kRuleChar);
}

void DrawStatusLine(const EditorFrame& frame) {
  textkit::ViewFillRectAttr(0, kEditorStatusRow, kRuleLength, 1, Tool().colours.col_status);
  if (frame.kind) {
    const std::string file_label = "Filename :         ." + std::string(protocol::Extension(*frame.kind));
    textkit::ViewPutString(kFileLabelColumn, kEditorStatusRow, file_label);
    textkit::ViewPutString(kFileNameColumn, kEditorStatusRow, file_name(*frame.kind));
  }
  textkit::ViewPutString(kVersionLabelColumn, kEditorStatusRow, frame.version_label);
  EditorShowDeviceVersion();
}

textkit::ScopedWindow BuildFrame(const EditorFrame& frame) {
  const ColourRoles& colours = Tool().colours;
  textkit::ScopedWindow window(textkit::WinNeu(0, 1, 80, 23));
  textkit::WinFarben(window.get(), colours.col_window, colours.col_frame, colours.col_window);
  textkit::WinAktivieren(window.get());
  DrawTitle(frame);
  DrawRules();
  DrawStatusLine(frame);
  return window;
}

}  // namespace

void EditorShowDeviceVersion() {
  textkit::ViewPutString(kEditorVersionColumn, kEditorStatusRow, device_version());
}

void EditorWindow::Enter(const EditorFrame& frame, const std::function<void()>& build_contents) {
  if (!window_) {
    window_ = BuildFrame(frame);
    build_contents();
  } else {
    textkit::WinAktivieren(window_.get());
    EditorShowDeviceVersion();
  }
  textkit::WinCursor(1);
}

void EditorWindow::Leave() { textkit::WinVerbergen(window_.get()); }

}  // namespace tool
