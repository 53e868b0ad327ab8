#include "tool/files/file_dialogs.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp437.h"
#include "base/text_lines.h"
#include "textkit/input.h"
#include "textkit/message.h"
#include "textkit/vio.h"
#include "textkit/window.h"
#include "tool/config.h"
#include "tool/files/working_copy_files.h"
#include "tool/message_table.h"
#include "tool/parameter_blocks.h"

namespace tool {
namespace {

using protocol::BlockKind;
using textkit::ScopedWindow;

struct FileDialogTexts {
  std::string_view load_title, no_file_1, no_file_2, save_title, name_prompt, exists_1, exists_2,
      write_error_1, write_error_2, not_loaded, allowed;
};

const MessageTable<FileDialogTexts> kFileDialogTexts{
    {CP437("Datei laden"), CP437("Keine Datei"), CP437("vorhanden !"), CP437("Datei speichern"),
     CP437("Dateiname:  ________."), CP437("   File vorhanden !  "), CP437("Überschreiben ? (J/N)"),
     CP437("Fehler beim Schreiben"), CP437("Datei nicht angelegt!"), CP437("Datei nicht geladen:"),
     CP437("erlaubt: ")},
    {CP437("Load File "), CP437("File does  "), CP437("not exist !"), CP437("Save File "),
     CP437(" Filename:  ________."), CP437("     File exists  !  "), CP437("Overwrite it  ? (Y/N)"),
     CP437("       Error !       "), CP437("Could not save file !"), CP437("File not loaded:"),
     CP437("allowed: ")}};

constexpr int kListRows = 5;
constexpr int kListWidth = 18;
constexpr int kListNameEnd = 15;     // names end at this column
constexpr int kMaxNameLength = 8;
constexpr int kNameEnd = 21;         // the typed name's last character, and the text cursor
constexpr int kUnderscoreStart = kNameEnd - kMaxNameLength + 1;
constexpr int kStatusRow = 20;
constexpr int kStatusNameStart = 13;
constexpr int kStatusNameEnd = 24;
constexpr int kWarningKind = 2;  // the message-box colours of the editors' warnings
constexpr int kWarningX = 38;
constexpr int kWarningY = 12;
constexpr int kWarningWidth = 25;
constexpr int kWarningHeight = 4;
// The reason of a failed save, in lines of its own below the warning, centred under it; its
// widest window still ends at the screen's right edge.
constexpr int kReasonY = kWarningY + kWarningHeight + 1;
constexpr int kReasonCentre = kWarningX + kWarningWidth / 2;
constexpr std::size_t kReasonWidth = 56;
constexpr std::size_t kReasonRows = 3;
constexpr int kReasonPadding = 4;  // the frame and a blank on either side
static_assert(kReasonCentre + (static_cast<int>(kReasonWidth) + kReasonPadding) / 2 <= 80);

// Waits for the next key; mouse events are passed over.
textkit::KeyCode NextKey() {
  textkit::Event event;
  do textkit::EventWait(event);
  while (event.code != textkit::EV_KEY);
  return event.key;
}

ScopedWindow OpenDialog(int x, int y, int width, int height, std::string_view title, std::uint8_t colour) {
  ScopedWindow window(textkit::WinNeu(x, y, width, height));
  if (!window) return window;
  textkit::WinFarben(window.get(), colour, colour, colour);
  if (!title.empty()) textkit::WinTitel(window.get(), title, 1);
  textkit::WinSchatten(window.get());
  textkit::WinAktivieren(window.get());
  return window;
}

// A window in the warning colour, made active.
ScopedWindow OpenNotice(int x, int y, int width, int height) {
  ScopedWindow window(textkit::WinNeu(x, y, width, height));
  if (!window) return window;
  const std::uint8_t colour = Tool().colours.col_notice;
  textkit::WinFarben(window.get(), colour, colour, colour);
  textkit::WinAktivieren(window.get());
  return window;
}

// The warning window of the save dialog with its two lines.
ScopedWindow OpenWarning(std::string_view line1, std::string_view line2) {
  ScopedWindow window = OpenNotice(kWarningX, kWarningY, kWarningWidth, kWarningHeight);
  if (!window) return window;
  textkit::ViewPutString(1, 0, line1);
  textkit::ViewPutString(1, 1, line2);
  return window;
}

// Why a save failed (the file and the system's reason), which the warning's two lines do not say.
ScopedWindow OpenReason(std::string_view reason) {
  const std::vector<std::string> lines = base::BreakIntoLines(reason, kReasonWidth, kReasonRows);
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  const int width = static_cast<int>(longest) + kReasonPadding;
  ScopedWindow window =
      OpenNotice(kReasonCentre - width / 2, kReasonY, width, static_cast<int>(lines.size()) + 2);
  if (!window) return window;
  for (std::size_t row = 0; row < lines.size(); ++row)
    textkit::ViewPutString(1, static_cast<int>(row), lines[row]);
  return window;
}

// --- load dialog --------------------------------------------------------------------------------

class FileList {
 public:
  explicit FileList(std::vector<std::string> names) : names_(std::move(names)) {}

  void DrawFirstPage() const {
    for (int row = 0; row < std::min<int>(kListRows, static_cast<int>(names_.size())); ++row) DrawName(row, row);
    Highlight(0, true);
  }

  void Up() {
    if (selected_ == 0) return;
    Highlight(Row(), false);
    --selected_;
    if (selected_ < top_) {
      top_ = selected_;
      textkit::WinRollenAb(1);
      DrawName(0, selected_);
    }
    Highlight(Row(), true);
  }

  void Down() {
    if (selected_ + 1 >= static_cast<int>(names_.size())) return;
    Highlight(Row(), false);
    ++selected_;
    if (selected_ >= top_ + kListRows) {
      ++top_;
      textkit::WinRollenAuf(1);
      DrawName(kListRows - 1, selected_);
    }
    Highlight(Row(), true);
  }

  const std::string& Selected() const { return names_[static_cast<std::size_t>(selected_)]; }

 private:
  int Row() const { return selected_ - top_; }

  void DrawName(int row, int index) const {
    const std::string& name = names_[static_cast<std::size_t>(index)];
    textkit::ViewPutString(kListNameEnd + 1 - static_cast<int>(name.size()), row, name);
  }

  static void Highlight(int row, bool on) {
    const ColourRoles& colours = Tool().colours;
    textkit::ViewFillRectAttr(0, row, kListWidth, 1, on ? colours.col_selected : colours.col_file);
  }

  std::vector<std::string> names_;
  int selected_ = 0;
  int top_ = 0;
};

// The file, the field, its value and what the field allows, in the editors' warning box.
void ShowOutOfRange(const std::string& name, const protocol::FieldOutOfRange& outside) {
  const FileDialogTexts& texts = kFileDialogTexts();
  const std::string value = outside.field + " = " + std::to_string(outside.value);
  const std::string allowed = std::string(texts.allowed) + outside.allowed;
  textkit::WinMeldung({texts.not_loaded, name, value, allowed}, kWarningKind);
}

// Reads the file into the working copy; nothing changes when it is not taken. A value outside its
// field is shown; any other refusal (no parameter file of the kind) gives the short beep, as the
// dialog has no room to say why.
int LoadSelected(BlockKind kind, const std::string& name) {
  const auto refusal = LoadParameterFile(kind, name, FileLength::MayEndEarly);
  if (!refusal) return 1;
  if (refusal->field)
    ShowOutOfRange(name, *refusal->field);
  else
    textkit::Beep();
  return 0;
}

// --- save dialog --------------------------------------------------------------------------------

void DrawTypedName(const std::string& name) {
  textkit::ViewPutString(kUnderscoreStart, 1, "________");
  textkit::ViewPutString(kNameEnd + 1 - static_cast<int>(name.size()), 1, name);
  textkit::WinCursorPos(kNameEnd, 1);
}

// The typed name, or empty when the user gave up (Esc, or Enter with nothing typed).
std::string EnterName() {
  std::string name;
  for (;;) {
    const textkit::KeyCode key = NextKey();
    if (key == textkit::KEY_ESC) return {};
    if (key == textkit::KEY_ENTER) return name;
    if (key == textkit::KEY_BACKSPACE) {
      if (!name.empty()) name.pop_back();
    } else if (key < 128 && std::isalnum(key) && name.size() < kMaxNameLength) {
      name.push_back(static_cast<char>(std::toupper(key)));
    } else {
      continue;
    }
    DrawTypedName(name);
  }
}

bool ConfirmOverwrite() {
  const FileDialogTexts& texts = kFileDialogTexts();
  const ScopedWindow warning = OpenWarning(texts.exists_1, texts.exists_2);
  const textkit::KeyCode key = NextKey();
  return key == 'J' || key == 'j' || key == 'Y' || key == 'y';
}

// The warning and the reason together, until a key.
void ReportWriteError(std::string_view reason) {
  const FileDialogTexts& texts = kFileDialogTexts();
  const ScopedWindow reason_window = OpenReason(reason);
  const ScopedWindow warning = OpenWarning(texts.write_error_1, texts.write_error_2);
  NextKey();
}

// The load dialog: the file chosen from the list is read into the working copy. 1 when one was
// loaded; the dialog is gone again either way.
int LoadInDialog(BlockKind kind) {
  const FileDialogTexts& texts = kFileDialogTexts();
  const ScopedWindow window = OpenDialog(30, 8, 20, 7, texts.load_title, Tool().colours.col_file);
  std::vector<std::string> names = controller::ListParameterFiles(".", kind);
  if (names.empty()) {
    textkit::ViewPutString(4, 1, texts.no_file_1);
    textkit::ViewPutString(4, 2, texts.no_file_2);
    NextKey();
    return 0;
  }
  FileList list(std::move(names));
  list.DrawFirstPage();
  for (;;) {
    const textkit::KeyCode key = NextKey();
    if (key == textkit::KEY_UP) list.Up();
    if (key == textkit::KEY_DOWN) list.Down();
    if (key == textkit::KEY_ESC) return 0;
    if (key == textkit::KEY_ENTER) return LoadSelected(kind, list.Selected());
  }
}

// The save dialog: the name typed, the overwrite confirmed, the file written. The file's name when
// it was saved; the dialog is gone again either way.
std::optional<std::string> SaveInDialog(BlockKind kind) {
  const FileDialogTexts& texts = kFileDialogTexts();
  const ScopedWindow window = OpenDialog(30, 9, 30, 5, texts.save_title, Tool().colours.col_file);
  textkit::ViewPutString(2, 1, texts.name_prompt);
  textkit::ViewPutString(23, 1, protocol::Extension(kind));
  textkit::WinCursorPos(kNameEnd, 1);
  textkit::WinCursor(1);
  const std::string name = EnterName();
  const std::string target = name + "." + std::string(protocol::Extension(kind));
  std::error_code ignored;
  if (name.empty() || (std::filesystem::exists(target, ignored) && !ConfirmOverwrite())) return std::nullopt;
  if (const base::Status saved = controller::WriteFileAtomically(target, EncodeParameterFile(kind)); !saved) {
    ReportWriteError(saved.error());
    return std::nullopt;
  }
  return target;
}

}  // namespace

// Both dialogs are gone before the editor's status line shows the file's name.
int ParamFileLoad(BlockKind kind) {
  const int loaded = LoadInDialog(kind);
  if (loaded) ShowFileNameInStatusLine(kind);
  return loaded;
}

int ParamFileSave(BlockKind kind) {
  const std::optional<std::string> saved = SaveInDialog(kind);
  if (!saved) return 0;
  file_name(kind) = *saved;
  ShowFileNameInStatusLine(kind);
  return 1;
}

void ShowFileNameInStatusLine(BlockKind kind) {
  const std::string& name = file_name(kind);
  textkit::ViewFillRectChar(kStatusNameStart, kStatusRow, kStatusNameEnd - kStatusNameStart + 1, 1, ' ');
  textkit::ViewPutString(kStatusNameEnd + 1 - static_cast<int>(name.size()), kStatusRow, name);
}

}  // namespace tool
