/*
 * Drives the message box with scripted clicks and keys and checks which button it returns, what it
 * draws and that it puts the screen back. A test queues its events on the memory terminal first,
 * because MessageBox reads them itself and returns only when one of them chooses a button. Actions
 * queued among the events run while the box is open, which is how the tests look at its pixels or
 * compare a golden image. The result is the index of the button, counted from 0.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "base/cp437.h"
#include "tests/recorder/display/display_fixture.h"
#include "tests/recorder/display/golden.h"

namespace recorder {
namespace {

using testing::kCga;
using testing::kEga;
using testing::kVga;

// On 640 x 350 units are pixels; the memory terminal's mouse moves in steps of 8 pixels (a text
// cell), so the box stands where its buttons' row 168..182 holds pixel row 176 (cell row 22).
constexpr int kX = 200;
// The buttons start 68 units below the box's top, so 100 puts their top edge at 168; cell row 22
// is pixel row 22 * 8 = 176, well inside them.
constexpr int kY = 100;
constexpr int kButtonRowCell = 22;
// A name for "no default button", so that the calls and case tables below stay readable.
constexpr std::nullopt_t kNoDefault = std::nullopt;

class MessageBoxTest : public testing::DisplayFixture {
 protected:
  // The grey background differs from the blue box and the black default frame, so a single pixel
  // tells which of them was drawn there.
  void SetUp() override {
    Graphic(kEga);
    plotkit::GBox(false, plotkit::kLightGrey, plotkit::kLightGrey, 0, 0, 639, 349);
  }
  // An empty label means that the button does not exist, and the number of labels in use decides
  // where the buttons stand.
  int Ask(std::optional<int> default_index, std::string_view b1, std::string_view b2, std::string_view b3) {
    return MessageBox({.x = kX,
                       .y = kY,
                       .colour = plotkit::kBlue,
                       .lines = {"PROGRAMM ENDE", "Sind Sie sicher ?"},
                       .labels = {b1, b2, b3},
                       .default_index = default_index});
  }
  // The division drops any remainder, so columns should be multiples of 8, or the click lands left
  // of the column named.
  void Click(int pixel_x) { terminal.PushClick(pixel_x / 8, kButtonRowCell); }
};

// `inside` has one entry per existing button, in button order, since its index is the expected
// result.
struct LayoutCase {
  const char* name;
  std::vector<std::string_view> labels;
  std::vector<int> inside;   // a pixel column inside each button
  std::vector<int> outside;  // pixel columns on the buttons' row that hit none
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxLayoutTest : public MessageBoxTest, public ::testing::WithParamInterface<LayoutCase> {};

// The outside clicks are queued ahead of the good one in every round. With two or three buttons,
// one that hit a button would return the wrong index in at least one round.
TEST_P(MessageBoxLayoutTest, EachButtonIsChosenByAClickInsideItAndAClickBesideDoesNothing) {
  const LayoutCase& c = GetParam();
  for (std::size_t i = 0; i < c.inside.size(); ++i) {
    for (const int px : c.outside) Click(px);
    Click(c.inside[i]);
    EXPECT_EQ(Ask(kNoDefault, c.labels[0], c.labels[1], c.labels[2]), static_cast<int>(i)) << c.name;
  }
}

// The columns lie close to the edges: the single button starts at 200 + 95 = 295, so 296 is just
// inside it and 288, one cell to the left, is outside.
INSTANTIATE_TEST_SUITE_P(
    ButtonCounts, MessageBoxLayoutTest,
    ::testing::Values(
        // Three buttons at x + 10, x + 90, x + 170; two at x + 30 and x + 150; one at x + 95.
        LayoutCase{"three", {"EINS", "ZWEI", "DREI"}, {216, 296, 376}, {264, 344, 424}},
        LayoutCase{"two", {"JA", "NEIN", ""}, {232, 352}, {224, 288, 344, 408}},
        LayoutCase{"one", {"PECH", "", ""}, {296}, {288, 352}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both clicks are in a column of the first button, so a hit would return 0; only the 'n' that
// follows gives 1.
TEST_F(MessageBoxTest, AClickOnTheButtonsEdgeOrAboveThemDoesNothing) {
  terminal.PushClick(232 / 8, 21);  // pixel row 168: the button's top edge, not strictly inside
  terminal.PushClick(232 / 8, 23);  // pixel row 184: below it
  terminal.PushKey('n');
  EXPECT_EQ(Ask(kNoDefault, "JA", "NEIN", ""), 1);
}

// `keys` holds the whole script: keys that must be ignored come first and the one that chooses
// comes last.
struct KeyCase {
  const char* name;
  std::optional<int> default_index;
  std::vector<std::string_view> labels;
  std::vector<platform::KeyCode> keys;
  int choice;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxKeyTest : public MessageBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(MessageBoxKeyTest, HotKeysAndEnterChoose) {
  const KeyCase& c = GetParam();
  for (const auto key : c.keys) terminal.PushKey(key);
  EXPECT_EQ(Ask(c.default_index, c.labels[0], c.labels[1], c.labels[2]), c.choice);
  // An empty script shows that the box read past the ignored keys and did not close early on one
  // of them.
  EXPECT_TRUE(terminal.ScriptDone());
}

// With two buttons only defaults 0 and 1 exist, so 2 and -1 both leave Enter without effect. In
// code page 437 the capital umlaut is 0x8E and the small one 0x84, so matching them takes more
// than ASCII case folding. Escape does not cancel the box; it is skipped like any other key
// without a button.
INSTANTIATE_TEST_SUITE_P(
    Keys, MessageBoxKeyTest,
    ::testing::Values(
        KeyCase{"lower_case_hot_key", 1, {"JA", "NEIN", ""}, {'j'}, 0},
        KeyCase{"enter_takes_the_default", 1, {"JA", "NEIN", ""}, {textkit::KEY_ENTER}, 1},
        KeyCase{"enter_without_default_does_nothing",
                kNoDefault,
                {"JA", "NEIN", ""},
                {textkit::KEY_ENTER, 'J'},
                0},
        KeyCase{"default_beyond_the_buttons_takes_none", 2, {"JA", "NEIN", ""}, {textkit::KEY_ENTER, 'n'}, 1},
        KeyCase{"negative_default_takes_none", -1, {"JA", "NEIN", ""}, {textkit::KEY_ENTER, 'n'}, 1},
        // Down is 256 + 50h: its low byte is a 'P', which must not choose "PECH".
        KeyCase{
            "extended_key_is_no_letter", 0, {"NEIN", "PECH", ""}, {textkit::KEY_DOWN, textkit::KEY_ENTER}, 0},
        KeyCase{"leading_blank_label", kNoDefault, {"ZURUECK", " OK ", ""}, {'o'}, 1},
        KeyCase{"umlaut_hot_key_folds",
                kNoDefault,
                {"JA",
                 "\x8E"
                 "NDERN",
                 ""},
                {0x84},
                1},
        KeyCase{"first_button_with_the_letter", kNoDefault, {"A1", "A2", "A3"}, {'a'}, 0},
        KeyCase{"other_keys_are_ignored", kNoDefault, {"JA", "NEIN", ""}, {'x', textkit::KEY_ESC, 'N'}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, TheScreenIsPutBackAndThePointerShownAfterwards) {
  const auto before = Pixels();
  terminal.PushKey('j');
  Ask(0, "JA", "NEIN", "");
  EXPECT_EQ(Pixels(), before);
  EXPECT_TRUE(terminal.mouse_cursor_visible());
}

// Square n reaches from x + 119 - n and y + 49 - n, growing by one pixel on each side: n = 1 gives
// x + 118, n = 4 gives x + 115 and n = 48 gives x + 71.
TEST_F(MessageBoxTest, TheBoxOpensWithGrowingSquaresInItsColour) {
  std::vector<std::vector<std::uint8_t>> frames;
  // Each presented picture is copied, because the span shows the live framebuffer, which the next
  // squares overwrite.
  display->set_on_present([&](std::span<const std::uint8_t> p) { frames.emplace_back(p.begin(), p.end()); });
  terminal.PushKey('j');
  Ask(0, "JA", "NEIN", "");
  ASSERT_EQ(frames.size(), 12u);  // 48 squares, shown four at a time
  // The row length of 640 fits the EGA mode set in SetUp.
  const auto at = [](const std::vector<std::uint8_t>& f, int x, int y) { return f[y * 640 + x]; };
  // The first square is (x + 118, y + 48)-(x + 120, y + 50), the fourth (x + 115, y + 45)-(x + 123, y + 53).
  EXPECT_EQ(at(frames[0], 318, 148), plotkit::kBlue);
  EXPECT_EQ(at(frames[0], 315, 145), plotkit::kBlue);
  // One pixel outside the fourth square is still grey, so the first picture holds no more than
  // four squares.
  EXPECT_EQ(at(frames[0], 314, 144), plotkit::kLightGrey);
  EXPECT_EQ(at(frames[11], 271, 101), plotkit::kBlue);  // the last: (x + 71, y + 1)
}

// The pixel 4 units left of and above the second button is black if that button is framed and box
// blue if not.
TEST_F(MessageBoxTest, OnlyAnExistingDefaultButtonIsFramed) {
  const auto frame_corner = [this](std::optional<int> default_index) {
    std::uint8_t pixel = 0;
    // The action has to be queued before the key: 'j' closes the box, and the grey background
    // would be read instead.
    terminal.PushAction([&] { pixel = PixelAt(kX + 150 - 4, kY + 68 - 4); });
    terminal.PushKey('j');
    Ask(default_index, "JA", "NEIN", "");
    return pixel;
  };
  EXPECT_EQ(frame_corner(1), plotkit::kBlack);
  EXPECT_EQ(frame_corner(2), plotkit::kBlue);
  EXPECT_EQ(frame_corner(kNoDefault), plotkit::kBlue);
}

struct BoxLook {
  const char* name;
  platform::ModeSize mode;
  std::vector<std::string_view> labels;
  std::optional<int> default_index;
};

void PrintTo(const BoxLook& c, std::ostream* os) { *os << c.name; }

// Derives from DisplayFixture rather than MessageBoxTest, whose SetUp would start EGA, as each
// case here names its own mode.
class MessageBoxGoldenTest : public testing::DisplayFixture, public ::testing::WithParamInterface<BoxLook> {};

TEST_P(MessageBoxGoldenTest, TheOpenBoxAsTheGoldenImageShowsIt) {
  const BoxLook& c = GetParam();
  Graphic(c.mode);
  plotkit::GBox(false, plotkit::kLightGrey, plotkit::kLightGrey, 0, 0, 639, 349);
  // The comparison runs inside MessageBox, before any key is read, so the picture is that of the
  // open box.
  terminal.PushAction([&] { testing::ExpectMatchesGolden(std::string("message_box_") + c.name); });
  terminal.PushKey(textkit::KEY_ESC);
  // Escape leaves the box open, so the first letter of the first label is needed to close it and
  // let the test end.
  terminal.PushKey(c.labels[0][0]);
  MessageBox(
      {.x = 350,
       .y = 190,
       .colour = plotkit::kBlue,
       .lines = {CP437("Nicht genug Speicher"), CP437("für zwei Kurven"), CP437("Nur eine Kurve möglich")},
       .labels = {c.labels[0], c.labels[1], c.labels[2]},
       .default_index = c.default_index});
}

// The two-button box is drawn in both VGA and CGA with the same labels and default, so those
// images differ only by mode; the three-button case shows a box without a default frame.
INSTANTIATE_TEST_SUITE_P(Layouts, MessageBoxGoldenTest,
                         ::testing::Values(BoxLook{"one_vga", kVga, {"PECH", "", ""}, 0},
                                           BoxLook{"two_vga", kVga, {"JA", "NEIN", ""}, 1},
                                           BoxLook{"three_vga", kVga, {"EINS", "ZWEI", "DREI"}, kNoDefault},
                                           BoxLook{"two_cga", kCga, {"JA", "NEIN", ""}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recorder
