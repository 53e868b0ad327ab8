#pragma once
// The tool fixture with what the screen tests of the menu and the editors share: keys typed one at a
// time, checks that run at a point of the key script, and read-back in the coordinates of an editor
// window's interior (the full-screen window at column 0, row 1 has its interior at column 1, row 2).
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/terminal/key_codes.h"
#include "tests/tool/tool_fixture.h"
#include "textkit/vio.h"
#include "tool/parameter_blocks.h"

namespace tool::testing {

inline constexpr int kInteriorCol = 1;
inline constexpr int kInteriorRow = 2;

class EditorFixtureBase : public ToolFixtureBase {
 protected:
  using ToolFixtureBase::ToolFixtureBase;

  // Keys as a user types them. The screens empty the type-ahead before they wait, so each key is
  // queued behind a step of the script and only arrives once the screen waits for it.
  void Type(std::initializer_list<platform::KeyCode> keys) {
    for (const platform::KeyCode key : keys) {
      terminal.PushAction([] {});
      terminal.PushKey(key);
    }
  }
  void Type(std::string_view text) {
    for (const char ch : text) Type({static_cast<platform::KeyCode>(static_cast<unsigned char>(ch))});
  }
  // Runs `check` when the screen next waits for a key, after everything typed before it.
  void Then(std::function<void()> check) { terminal.PushAction(std::move(check)); }

  // Read-back relative to the interior of the full-screen window.
  std::string At(int col, int row, int len) const { return Text(kInteriorCol + col, kInteriorRow + row, len); }
  std::uint8_t AttrIn(int col, int row) const { return AttrAt(kInteriorCol + col, kInteriorRow + row); }
  std::uint8_t CharIn(int col, int row) const { return CharAt(kInteriorCol + col, kInteriorRow + row); }
  // A line of a window's text at absolute (col, row), or as many blanks where it is left out.
  void ExpectLine(int col, int row, std::string_view text, bool shown) const {
    const std::string expected = shown ? std::string(text) : std::string(text.size(), ' ');
    EXPECT_EQ(Text(col, row, static_cast<int>(text.size())), expected) << "row " << row;
  }
  // The text cursor, relative to the interior.
  std::pair<int, int> CursorIn() const {
    int col = 0, row = 0, start = 0, end = 0;
    textkit::VioGetCursor(col, row, start, end);
    return {col - kInteriorCol, row - kInteriorRow};
  }
};

// The QTAM build.
class EditorFixture : public ::testing::Test, public EditorFixtureBase {
 protected:
  EditorFixture() : EditorFixtureBase(kQtamProfile) {}
};

}  // namespace tool::testing
