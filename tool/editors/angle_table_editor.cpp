#include "tool/editors/angle_table_editor.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/cp437.h"
#include "textkit/input.h"
#include "textkit/vio.h"
#include "textkit/window.h"
#include "tool/config.h"
#include "tool/editors/editor_entry.h"
#include "tool/editors/editor_fields.h"
#include "tool/message_table.h"
#include "tool/parameter_blocks.h"
#include "tool/session.h"

namespace tool {
namespace {

using protocol::ANGLE_UNSET;
using textkit::KeyCode;

// --- texts ----------------------------------------------------------------------------------

struct AngleTableTexts {
  std::string_view title, header;
};

const MessageTable<AngleTableTexts> kAngleTableTexts{
    .german = {"W I N K E L T A B E L L E",
               CP437("Position| Pos.Wert │Position| Pos.Wert │Position| Pos.Wert ")},
    .english = {"  A N G L E   T A B L E  ",
                CP437(" Number | Pos.Nr.  │ Number | Pos.Nr.  │ Number | Pos.Nr.  ")}};

// --- layout ---------------------------------------------------------------------------------

constexpr int kTitleColumn = 16;
constexpr int kInteriorWidth = 59;
constexpr int kFirstEntryRow = 4;
constexpr int kRowsPerColumn = 10;
constexpr int kPageEntries = 30;
constexpr int kColumnWidth = 20;
constexpr int kMarkCells = 17;
constexpr int kValueEnd = 17;  // from the column block's start; the value's cells start at 9
constexpr int kValueCells = 9;
constexpr std::string_view kUnsetValue = "    -----";
constexpr std::uint8_t kRuleChar = 0xC4;     // '─'
constexpr std::uint8_t kEarlierMark = 0xAE;  // '«'
constexpr std::uint8_t kLaterMark = 0xAF;    // '»'
constexpr int kLaterMarkColumn = 58;
constexpr int kValueDigits = 7;

constexpr EntryRules kValueRules{.up_confirms = false,
                                 .type_ahead = TypeAhead::DroppedOnEveryKey,
                                 .thousands_dots = true,
                                 .may_end_without_number = true};

// Where entry k stands on a page starting at `start`.
struct Place {
  int column;  // of the column block: 0, 20 or 40
  int row;
};
constexpr Place PlaceOf(int k, int start) {
  return {((k - start) / kRowsPerColumn) * kColumnWidth, (k - start) % kRowsPerColumn + kFirstEntryRow};
}

// What the table keeps from one visit to the next.
struct AngleTableEditor : ScreenMemory {
  textkit::ScopedWindow window;  // hidden between visits
  int count = 0;       // the entries shown: position_count of the last preparation
  int page_start = 0;  // the first entry shown
  int selected = 0;    // edit mode only
};

AngleTableEditor& Editor() { return Kept<AngleTableEditor>(Session().angle_table); }

std::int32_t& Entry(int k) { return Blocks().angle_table[static_cast<std::size_t>(k)]; }

// The page start that shows the last entries, as End gives it: the page always overlaps the last
// one by twenty.
int LastPageStart(int count) { return std::max(0, (count / kRowsPerColumn) * kRowsPerColumn - 20); }

// --- showing --------------------------------------------------------------------------------

void ShowValue(int k, int start) {
  const Place place = PlaceOf(k, start);
  const std::string text = Entry(k) == ANGLE_UNSET ? std::string(kUnsetValue) : ThousandsDots(Entry(k));
  ShowRightAligned(place.row, place.column + kValueEnd, kValueCells, text);
}

void ShowPlace(int k, int start) {
  const Place place = PlaceOf(k, start);
  if (k >= Editor().count) {
    textkit::ViewFillRectChar(place.column + 3, place.row, 4, 1, ' ');
    textkit::ViewFillRectChar(place.column + 9, place.row, kValueCells, 1, ' ');
    return;
  }
  textkit::WinCursorPos(place.column + 3, place.row);
  textkit::WinPrintf("%4d", k + 1);
  ShowValue(k, start);
}

void ShowPageMarks(int start) {
  const ColourRoles& colours = Tool().colours;
  const auto mark = [&](int column, bool shown, std::uint8_t ch) {
    textkit::ViewPutChar(column, 3, shown ? ch : ' ');
    textkit::ViewFillRectAttr(column, 3, 1, 1, shown ? colours.col_notice : colours.col_box);
  };
  mark(0, start > 0, kEarlierMark);
  mark(kLaterMarkColumn, start + kPageEntries < Editor().count, kLaterMark);
}

void ShowPage() {
  const int start = Editor().page_start;
  for (int k = start; k < start + kPageEntries; ++k) ShowPlace(k, start);
  ShowPageMarks(start);
}

// The selected entry's 17 cells, while the page shows it.
void MarkSelected(bool on) {
  const AngleTableEditor& editor = Editor();
  if (editor.selected < editor.page_start || editor.selected >= editor.page_start + kPageEntries) return;
  const Place place = PlaceOf(editor.selected, editor.page_start);
  const ColourRoles& colours = Tool().colours;
  textkit::ViewFillRectAttr(place.column + 1, place.row, kMarkCells, 1,
                            on ? colours.col_field : colours.col_box);
}

// --- the window -----------------------------------------------------------------------------

textkit::ScopedWindow BuildWindow() {
  const ColourRoles& colours = Tool().colours;
  const AngleTableTexts& texts = kAngleTableTexts();
  textkit::ScopedWindow window(textkit::WinNeu(10, 4, 61, 16));
  if (!window) return window;
  textkit::WinFarben(window.get(), colours.col_box, colours.col_box, colours.col_box);
  textkit::WinSchatten(window.get());
  textkit::WinAktivieren(window.get());
  textkit::ViewPutString(kTitleColumn, 0, texts.title);
  textkit::ViewFillRectChar(0, 1, kInteriorWidth, 1, kRuleChar);
  textkit::ViewPutString(0, 2, texts.header);
  textkit::ViewPutString(0, 3, CP437("--------|----------│--------|----------│--------|----------"));
  for (int row = kFirstEntryRow; row < kFirstEntryRow + kRowsPerColumn; ++row)
    textkit::ViewPutString(0, row, CP437("        |          │        |          │        |          "));
  return window;
}

// Shows the window, built on the first opening; false when it cannot be made.
bool OpenWindow() {
  AngleTableEditor& editor = Editor();
  if (!editor.window) {
    editor.window = BuildWindow();
    return static_cast<bool>(editor.window);
  }
  textkit::WinAktivieren(editor.window.get());
  return true;
}

// --- view mode: the even table --------------------------------------------------------------

void ViewKeys() {
  AngleTableEditor& editor = Editor();
  for (;;) {
    const KeyCode key = textkit::KeyWait();
    int start = editor.page_start;
    switch (key) {
      case textkit::KEY_ENTER:
      case textkit::KEY_ESC:
        return;
      case textkit::KEY_LEFT:
        if (start >= 10) start -= 10;
        break;
      case textkit::KEY_RIGHT:
        if (start < editor.count - kPageEntries) start += 10;
        break;
      case textkit::KEY_HOME:
        start = 0;
        break;
      case textkit::KEY_END:
        start = LastPageStart(editor.count);
        break;
      default:
        continue;
    }
    editor.page_start = start;
    ShowPage();
  }
}

// --- edit mode: the table as typed ----------------------------------------------------------

// Selects entry k, scrolling the page by tens until it shows it.
void Select(int k) {
  AngleTableEditor& editor = Editor();
  MarkSelected(false);
  editor.selected = k;
  const int start = editor.page_start;
  while (editor.selected < editor.page_start) editor.page_start -= 10;
  while (editor.selected >= editor.page_start + kPageEntries) editor.page_start += 10;
  if (editor.page_start != start) ShowPage();
  MarkSelected(true);
}

// Home and End: a page of their own and an entry on it.
void JumpTo(int start, int k) {
  MarkSelected(false);
  Editor().page_start = start;
  ShowPage();
  Select(k);
}

void SelectNext() {
  if (Editor().selected + 1 < Editor().count) Select(Editor().selected + 1);
}

void EditSelected(KeyCode key) {
  AngleTableEditor& editor = Editor();
  const int k = editor.selected;
  if (key == ' ') {
    Entry(k) = ANGLE_UNSET;
    return ShowValue(k, editor.page_start);
  }
  const Place place = PlaceOf(k, editor.page_start);
  const std::int64_t limit = static_cast<std::int64_t>(Blocks().table.turn_count) * 4095;
  textkit::WinCursor(1);
  const IntegerEntryResult entry = IntegerEntry(
      {place.row, place.column + kValueEnd, kValueCells, kValueDigits}, key,
      [limit](int value) { return value <= limit; }, kValueRules);
  textkit::WinCursor(0);
  Entry(k) = entry.value ? *entry.value : ANGLE_UNSET;
  ShowValue(k, editor.page_start);
}

void EditKey(KeyCode key) {
  const AngleTableEditor& editor = Editor();
  const int k = editor.selected;
  switch (key) {
    case textkit::KEY_ENTER:
    case textkit::KEY_DOWN:
      return SelectNext();
    case textkit::KEY_UP:
      if (k > 0) Select(k - 1);
      return;
    case textkit::KEY_LEFT:
      if (k >= 10) Select(k - 10);
      return;
    case textkit::KEY_RIGHT:
      return Select(std::min(k + 10, editor.count - 1));
    case textkit::KEY_HOME:
      return JumpTo(0, 0);
    case textkit::KEY_END:
      return JumpTo(LastPageStart(editor.count), editor.count - 1);
    default:
      break;
  }
  if (key == ' ' || IsDigitKey(key)) {
    EditSelected(key);
    SelectNext();
  }
}

void EditKeys() {
  AngleTableEditor& editor = Editor();
  // A page start or selection kept from a longer table is brought back inside this one.
  if (editor.page_start >= editor.count) editor.page_start = LastPageStart(editor.count);
  editor.selected = editor.page_start;
  ShowPage();
  MarkSelected(true);
  for (KeyCode key = textkit::KeyWait(); key != textkit::KEY_ESC; key = textkit::KeyWait()) EditKey(key);
  MarkSelected(false);
}

// A table of no positions has nothing to page or select: an empty page until Esc.
void EmptyTable() {
  Editor().page_start = 0;
  ShowPage();
  while (textkit::KeyWait() != textkit::KEY_ESC) {
  }
}

}  // namespace

void AngleTableShow() {
  AngleTablePrepare();
  AngleTableEditor& editor = Editor();
  editor.count = prepared_count();
  if (!OpenWindow()) return;
  if (editor.count == 0) {
    EmptyTable();
  } else if (Blocks().table.distribution == 0) {
    editor.page_start = 0;
    ShowPage();
    ViewKeys();
  } else {
    EditKeys();
  }
  textkit::WinVerbergen(editor.window.get());
}

}  // namespace tool
