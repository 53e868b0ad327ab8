/*
 * Checks how SoftKeyFromEvent turns a mouse press or a key press into the number of a soft key,
 * and how StartSoftKeys builds the keys it searches. The fixture selects a language; a case then
 * sets a display mode, builds the keys and feeds hand-made events to SoftKeyFromEvent. The
 * selected language is shared state that outlives a test, so it is put back to 'd' after use. Key
 * boxes are kept in units and are scaled for the current mode before they are compared with
 * pixels.
 */
#include "recorder/soft_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recorder/texts.h"
#include "tests/recorder/display/display_fixture.h"

namespace recorder {
namespace {

using namespace platform::keys;
using testing::kEga;
using testing::kVga;

textkit::Event Key(std::uint16_t key) {
  textkit::Event e;
  e.code = textkit::EV_KEY;
  e.key = key;
  return e;
}

// The coordinates are pixels and must not be negative: the cast to 16 bits would turn -1 into
// 65535.
textkit::Event Press(int x, int y, std::uint16_t code = textkit::EV_LEFT_DOWN) {
  textkit::Event e;
  e.code = code;
  e.x = static_cast<std::uint16_t>(x);
  e.y = static_cast<std::uint16_t>(y);
  return e;
}

class SoftKeyFromEventTest : public testing::DisplayFixture, public ::testing::WithParamInterface<char> {
 protected:
  void SetUp() override { LanguageSelect(GetParam()); }
  // Needed because the StartSoftKeys test below builds its first tables without selecting a
  // language.
  void TearDown() override { LanguageSelect('d'); }
  // True asks for the build with the ramp and reset keys, in which no key is inactive.
  LoopSoftKeys Keys() const { return StartSoftKeys(*RecorderText().soft_keys, GetParam(), true); }
};

// Every key of the main screen, on both a display whose pixels are units and one that scales them:
// a press strictly inside gives the key (the plot areas their zoom keys), one on its edge does not.
TEST_P(SoftKeyFromEventTest, APressStrictlyInsideAKeyGivesItAndOneOnItsEdgeDoesNot) {
  for (const auto& mode : {kEga, kVga}) {
    // Has to come before the Scale calls below, whose results depend on the mode.
    Graphic(mode);
    const LoopSoftKeys keys = Keys();
    for (int i = 0; i <= kLastMainKey; ++i) {
      const Button& b = keys[static_cast<std::size_t>(i)];
      // The plot areas stand first in the table and answer with another number: index 0 gives
      // SOFT_KEY_ZOOM_POSITION, index 1 the number after it. Past SOFT_KEY_LAG_PLOT a key answers
      // with its own index.
      const int expected = i <= SOFT_KEY_LAG_PLOT ? i + SOFT_KEY_ZOOM_POSITION : i;
      // The far edges are scaled from x + w and y + h; scaling position and size apart could round
      // to another pixel.
      const int left = plotkit::ScaleX(b.x), right = plotkit::ScaleX(b.x + b.w), top = plotkit::ScaleY(b.y),
                bottom = plotkit::ScaleY(b.y + b.h);
      const int mid_x = (left + right) / 2, mid_y = (top + bottom) / 2;
      EXPECT_EQ(SoftKeyFromEvent(Press(mid_x, mid_y), keys), expected) << i;
      EXPECT_EQ(SoftKeyFromEvent(Press(left + 1, top + 1), keys), expected) << i;
      EXPECT_EQ(SoftKeyFromEvent(Press(right - 1, bottom - 1), keys), expected) << i;
      // EXPECT_NE leaves open what an edge press gives, as long as it is not this key.
      for (const auto& [x, y] :
           std::vector<std::pair<int, int>>{{left, mid_y}, {right, mid_y}, {mid_x, top}, {mid_x, bottom}})
        EXPECT_NE(SoftKeyFromEvent(Press(x, y), keys), expected) << i << " at " << x << "," << y;
      // At the very point that gave the key, the right button and the release of the left one give
      // nothing.
      EXPECT_EQ(SoftKeyFromEvent(Press(mid_x, mid_y, textkit::EV_RIGHT_DOWN), keys), kNoSoftKey) << i;
      EXPECT_EQ(SoftKeyFromEvent(Press(mid_x, mid_y, textkit::EV_LEFT_UP), keys), kNoSoftKey) << i;
    }
    EXPECT_EQ(SoftKeyFromEvent(Press(plotkit::ScaleX(432), plotkit::ScaleY(10)), keys), kNoSoftKey)
        << "between the keys";
  }
}

TEST_P(SoftKeyFromEventTest, DigitsFunctionKeysEscAndHotKeysInEitherCase) {
  Graphic(kEga);
  const LoopSoftKeys keys = Keys();
  // Digits and function keys run two behind the key numbers: '1' and F1 give 3, '8' and F8 give
  // 10.
  const std::vector<std::pair<std::uint16_t, int>> cases = {
      {'1', 3},
      {'2', 4},
      {'3', 5},
      {'4', 6},
      {'5', 7},
      {'6', 8},
      {'7', 9},
      {'8', 10},
      {'9', kNoSoftKey},
      {'0', kNoSoftKey},
      {KEY_F1, 3},
      {KEY_F2, 4},
      {KEY_F3, 5},
      {KEY_F4, 6},
      {KEY_F5, 7},
      {KEY_F6, 8},
      {KEY_F7, 9},
      {KEY_F8, 10},
      {KEY_F9, kFiguresKey},  // the figures window, no soft key of its own
      {KEY_F10, kNoSoftKey},
      {KEY_ESC, 16},
      // The hot keys of the bottom bar are the same letters in both languages.
      {'P', 11},
      {'p', 11},
      {'S', 12},
      {'s', 12},
      {'L', 13},
      {'l', 13},
      {'R', 14},
      {'r', 14},
      {'A', 15},
      {'a', 15},
      {'E', 16},
      {'e', 16},
      {'X', kNoSoftKey},
      {KEY_ENTER, kNoSoftKey},
      {' ', kNoSoftKey},
      // Extended keys whose low byte is a hot-key letter or digit never stand for it: Down is
      // 256 + 50h ('P'), Delete 256 + 53h ('S'), Left 256 + 4Bh, F7 256 + 41h ('A').
      {KEY_DOWN, kNoSoftKey},
      {256 + 0x53, kNoSoftKey},
      {KEY_LEFT, kNoSoftKey},
      {KEY_RIGHT, kNoSoftKey},
      {256 + 0x31, kNoSoftKey},
      {KEY_CTRL_F1, kNoSoftKey}};
  for (const auto& [key, expected] : cases) EXPECT_EQ(SoftKeyFromEvent(Key(key), keys), expected) << key;
}

INSTANTIATE_TEST_SUITE_P(Languages, SoftKeyFromEventTest, ::testing::Values('d', 'e'), [](const auto& info) {
  // One std::string arm makes the whole conditional a std::string, so the lambda does not return a
  // bare pointer.
  return info.param == 'e' ? std::string("English") : "German";
});

TEST(StartSoftKeys, TheQtemBuildHasNoRampAndResetKeysAndTheReturnKeyFollowsTheLanguage) {
  const LoopSoftKeys qtam = StartSoftKeys(*RecorderText().soft_keys, 'd', true);
  const LoopSoftKeys qtem = StartSoftKeys(*RecorderText().soft_keys, 'd', false);
  for (int i = 0; i < static_cast<int>(qtam.size()); ++i) {
    EXPECT_EQ(qtam[static_cast<std::size_t>(i)].inactive, 0) << i;
    // The conditional takes the whole || as its test, so just these two keys expect 1.
    EXPECT_EQ(qtem[static_cast<std::size_t>(i)].inactive, i == SOFT_KEY_RAMP || i == SOFT_KEY_RESET ? 1 : 0)
        << i;
    EXPECT_EQ(qtam[static_cast<std::size_t>(i)].state, kButtonUp) << i;
  }
  EXPECT_EQ(qtam[SOFT_KEY_RETURN].label, "ZURUECK");
  EXPECT_EQ(qtam[SOFT_KEY_RETURN].h, 14);
  // RecorderText() follows the selection, so English has to be selected before its table is handed
  // over.
  LanguageSelect('e');
  const LoopSoftKeys english = StartSoftKeys(*RecorderText().soft_keys, 'e', true);
  LanguageSelect('d');
  EXPECT_EQ(english[SOFT_KEY_RETURN].label, "CANCEL");
  EXPECT_EQ(english[SOFT_KEY_RETURN].h, 15);
  EXPECT_EQ(english[SOFT_KEY_RETURN].x, 535);
  // Counted from 1, so this is the C of CANCEL.
  EXPECT_EQ(english[SOFT_KEY_RETURN].hotkey, 1);
}

}  // namespace
}  // namespace recorder
