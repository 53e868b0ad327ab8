// The message box: where it lies, how it looks per kind, what closes it, and the screen afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/textkit/kit_fixture.h"
#include "textkit/message.h"
#include "textkit/window.h"

namespace textkit {
namespace {

using testing::KitFixture;
using testing::Snapshot;

// Four lines of 28 characters, as the editors' range warnings have them: the box lies at column 24,
// row 8, 32 x 10 cells; its interior starts at (25, 9), the OK text at (27, 16).
const std::vector<std::string_view> kFourLines = {
    "Line one of the warning box.", "Line two of the warning box.", "Line three of the warning bx",
    "Line four of the warning bx.", ""};
constexpr int kBoxCol = 24, kBoxRow = 8, kBoxWidth = 32, kBoxHeight = 10;
constexpr int kOkCol = 27, kOkRow = 16;
constexpr std::string_view kOk = "<    OK   >";

class MessageBoxTest : public KitFixture {
 protected:
  MessageBoxTest() {
    MouseReset();  // as the programs do at start, so that the event reader sees the mouse
    for (int row = 0; row < platform::kScreenRows; ++row)
      VioPutStringAttr(0, row, std::string(80, static_cast<char>('a' + row)),
                       static_cast<std::uint8_t>(row + 1));
  }

  // Runs a box of kind `kind` through the events given; the screen is taken just before the closing one.
  int RunBox(int kind, const std::function<void()>& ignored_events,
             const std::function<void()>& closing_event) {
    shown_.clear();
    ignored_events();
    terminal.PushAction([this] { shown_ = Snapshot(); });
    closing_event();
    return WinMeldung(kFourLines, kind);
  }

  // 0 when the box closed before the screen could be taken.
  Cell ShownAt(int col, int row) const {
    return shown_.empty() ? Cell{0} : shown_[static_cast<std::size_t>(row * 80 + col)];
  }
  std::string ShownText(int col, int row, int len) const {
    std::string text;
    for (int i = 0; i < len; ++i) text += static_cast<char>(ShownAt(col + i, row) & 0xFF);
    return text;
  }
  std::uint8_t ShownAttr(int col, int row) const { return static_cast<std::uint8_t>(ShownAt(col, row) >> 8); }

  std::vector<Cell> shown_;
};

TEST_F(MessageBoxTest, FourLinesOf28LieAtColumn24Row8WithShadowAndLayout) {
  const std::vector<Cell> before = Snapshot();
  EXPECT_EQ(RunBox(
                2, [] {}, [this] { terminal.PushKey(KEY_ENTER); }),
            1);
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(ShownAt(kBoxCol, kBoxRow) & 0xFF, 0xDA);
  EXPECT_EQ(ShownAt(kBoxCol + kBoxWidth - 1, kBoxRow + kBoxHeight - 1) & 0xFF, 0xD9);
  EXPECT_EQ(ShownAttr(kBoxCol + kBoxWidth, kBoxRow + 1), 0x08);  // shadow column 56 from row 9
  EXPECT_EQ(ShownAttr(kBoxCol + kBoxWidth, kBoxRow + kBoxHeight), 0x08);
  EXPECT_EQ(ShownAttr(kBoxCol + 2, kBoxRow + kBoxHeight), 0x08);  // shadow row 18 from column 26
  EXPECT_EQ(ShownAttr(kBoxCol + 1, kBoxRow + kBoxHeight), 19);    // left of it: untouched
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ShownText(26, 10 + i, 28), kFourLines[static_cast<std::size_t>(i)]);
  EXPECT_EQ(ShownText(25, 9, 30), std::string(30, ' '));
  EXPECT_EQ(ShownText(25, 15, 30), std::string(30, '\xC4'));
  EXPECT_EQ(ShownText(kOkCol, kOkRow, 11), kOk);
  EXPECT_EQ(ShownText(kOkCol + 11, kOkRow, 3), "   ");
  EXPECT_EQ(Snapshot(), before);  // the screen under the box is back
  EXPECT_TRUE(terminal.ScriptDone());
}

TEST_F(MessageBoxTest, ColoursFollowTheKindAndTheScheme) {
  struct Case {
    int scheme, kind;
    std::uint8_t box, button;
  } const cases[] = {
      {kSchemeColour, 0, 0x17, 0x06},     {kSchemeColour, 1, 0x60, 0x1F},
      {kSchemeColour, 2, 0x4E, 0x1F},     {kSchemeMonochrome, 0, 0x07, 0x70},
      {kSchemeMonochrome, 1, 0x78, 0x0F}, {kSchemeMonochrome, 2, 0x70, 0x0F},
  };
  for (const Case& c : cases) {
    FarbSchemaSetIndex(c.scheme);
    RunBox(
        c.kind, [] {}, [this] { terminal.PushKey(KEY_ENTER); });
    SCOPED_TRACE("scheme " + std::to_string(c.scheme) + " kind " + std::to_string(c.kind));
    EXPECT_EQ(ShownAttr(kBoxCol, kBoxRow), c.box);  // frame
    EXPECT_EQ(ShownAttr(kBoxCol + 10, kBoxRow), c.box);
    EXPECT_EQ(ShownAttr(30, 12), c.box);  // interior, under a line's text
    EXPECT_EQ(ShownAttr(30, 15), c.box);  // the separator keeps the interior attribute
    EXPECT_EQ(ShownAttr(kOkCol, kOkRow), c.button);
    EXPECT_EQ(ShownAttr(kOkCol + 10, kOkRow), c.button);
    EXPECT_EQ(ShownAttr(kOkCol + 11, kOkRow), c.box);
  }
}

TEST_F(MessageBoxTest, ClosesOnlyOnEnterOrAClickOnTheOkText) {
  auto ignored = [this] {
    terminal.PushClick(kBoxCol, kBoxRow + 3);    // left frame
    terminal.PushClick(30, 15);                  // separator line
    terminal.PushClick(kOkCol - 1, kOkRow);      // just before the OK text
    terminal.PushClick(kOkCol + 11, kOkRow);     // just after it
    terminal.PushClick(kOkCol + 5, kOkRow - 1);  // above it
    terminal.PushKey(KEY_ESC);
    terminal.PushKey(KEY_SPACE);
    terminal.PushMouse(2, kOkCol + 2, kOkRow);  // right button on it
    terminal.PushMouse(0, kOkCol + 2, kOkRow);
  };
  struct Case {
    const char* what;
    std::function<void()> closing;
  } const cases[] = {
      {"Enter", [this] { terminal.PushKey(KEY_ENTER); }},
      {"first character of the OK text", [this] { terminal.PushClick(kOkCol, kOkRow); }},
      {"last character of the OK text", [this] { terminal.PushClick(kOkCol + 10, kOkRow); }},
  };
  const std::vector<Cell> before = Snapshot();
  for (const Case& c : cases) {
    EXPECT_EQ(RunBox(0, ignored, c.closing), 1) << c.what;
    // The box was still up after every ignored event.
    EXPECT_FALSE(shown_.empty()) << c.what << " closed too early";
    EXPECT_EQ(ShownText(kOkCol, kOkRow, 11), kOk) << c.what;
    EXPECT_EQ(Snapshot(), before) << c.what;
  }
}

TEST_F(MessageBoxTest, NoWindowMeansNothingShownAndNothingWaitedFor) {
  const std::vector<Cell> before = Snapshot();
  WinFailNextAllocations(1);
  EXPECT_EQ(WinMeldung(kFourLines, 2), 0);
  const std::string too_wide(77, 'x');
  EXPECT_EQ(WinMeldung({too_wide}, 2), 0);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MessageBoxTest, LinesEndAtTheFirstEmptyEntry) {
  terminal.PushAction([this] { shown_ = Snapshot(); });
  terminal.PushKey(KEY_ENTER);
  EXPECT_EQ(WinMeldung({"twelve chars", "", "this line is not part of the box"}, 0), 1);
  // One line of 12: column 32, row 9, 16 x 7.
  EXPECT_EQ(ShownAt(32, 9) & 0xFF, 0xDA);
  EXPECT_EQ(ShownAt(47, 15) & 0xFF, 0xD9);
  EXPECT_EQ(ShownText(34, 11, 12), "twelve chars");
  EXPECT_EQ(ShownText(35, 14, 11), kOk);
}

}  // namespace
}  // namespace textkit
