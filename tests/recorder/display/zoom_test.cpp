/*
 * Drives the zoom of a curve plot with scripted keys and mouse moves and checks the view range it
 * leaves in the record, along with the cursor lines on the screen. The script has to be filled
 * before the zoom starts, because the call reads its input from there and returns when the
 * selection is over. Actions placed between the keys look at the screen or the record while the
 * call is still running. The tests go from ZoomSelect alone, through the choice made on the bar of
 * soft keys, to ZoomView, which joins the two and reports its return by a callback.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "base/cp437.h"
#include "plotkit/plot.h"
#include "recorder/display/zoom_select.h"
#include "recorder/display/zoom_view.h"
#include "recorder/texts.h"
#include "tests/recorder/display/curve_samples.h"
#include "tests/recorder/display/display_fixture.h"
#include "tests/recorder/display/golden.h"

namespace recorder::testing {
namespace {

using namespace platform::keys;
using platform::KeyCode;

// The mouse's reference point of the cursor, in pixels of the 640 x 350 mode.
constexpr int kRefX = 500, kRefY = 300;

class ZoomTest : public DisplayFixture {
 protected:
  void SetUp() override {
    Graphic(kEga);
    // The language comes before the style, because the axis titles are taken from the texts of the
    // language in force.
    LanguageSelect('d');
    style = plotkit::PlotStyleFor(true, *RecorderText().axis_titles);
    record = MoveRecord(1200);
  }
  // The view range of the position plot.
  void View(int begin, int end) {
    // The view range is kept per kind of plot, so setting the position plot's range leaves those
    // of the other kinds alone.
    record->view_begin[plotkit::PLOT_KIND_POSITION] = static_cast<std::int16_t>(begin);
    record->view_end[plotkit::PLOT_KIND_POSITION] = static_cast<std::int16_t>(end);
  }
  std::pair<int, int> Viewed() const {
    return {record->view_begin[plotkit::PLOT_KIND_POSITION], record->view_end[plotkit::PLOT_KIND_POSITION]};
  }
  // Runs until the script has confirmed twice, first the frame's position and then its width.
  // Input must be pushed before this call.
  void Select() { ZoomSelect(plotkit::PLOT_KIND_POSITION, *record, style); }
  void MouseTo(int x, int y) { terminal.PushMouseAt(0, x, y); }
  // Press and release both happen at the reference point, so a click adds no movement of its own.
  void Click() {
    terminal.PushMouseAt(1, kRefX, kRefY);
    terminal.PushMouseAt(0, kRefX, kRefY);
  }

  plotkit::PlotStyle style;
  std::unique_ptr<controller::CurveRecord> record;
};

TEST_F(ZoomTest, TheFrameMovesAndSizesWithinTheWindowAndNeverBelowOneSample) {
  struct Case {
    const char* name;
    int begin, end;
    std::vector<KeyCode> keys;
    std::pair<int, int> viewed;
  };
  // The first Enter ends moving and the second ends sizing. For a window of 1000 the frame starts
  // 150 wide, moves by 100 and grows by 50, so Right, Enter, Right, Enter gives 100 to 300. In the
  // third case eight steps from 100 reach 900; the ninth would end at 1150 and is held at 950.
  // Four times Left in sizing would go 100, 50, 0 and is held at 1.
  const std::vector<Case> cases{
      {"a window of 1000 starts 150 wide at the left", 0, 1000, {KEY_ENTER, KEY_ENTER}, {0, 150}},
      {"steps of 100, then of 50", 0, 1000, {KEY_RIGHT, KEY_ENTER, KEY_RIGHT, KEY_ENTER}, {100, 300}},
      {"the frame stops flush with the window's end",
       100,
       1100,
       {KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT, KEY_RIGHT,
        KEY_RIGHT, KEY_ENTER, KEY_RIGHT, KEY_ENTER},
       {950, 1100}},
      {"not left of the window", 100, 1100, {KEY_LEFT, KEY_ENTER, KEY_ENTER}, {100, 250}},
      {"never narrower than one sample",
       0,
       1000,
       {KEY_ENTER, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_ENTER},
       {0, 1}},
      {"a window of 100 can still be zoomed", 0, 100, {KEY_ENTER, KEY_ENTER}, {0, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The range is set anew for each case, since the selection before it has overwritten the
    // record.
    View(c.begin, c.end);
    for (KeyCode key : c.keys) terminal.PushKey(key);
    Select();
    EXPECT_EQ(Viewed(), c.viewed);
    // A script read to its end shows that the selection took every key and did not return early.
    EXPECT_TRUE(terminal.ScriptDone());
  }
}

TEST_F(ZoomTest, AWindowOf99SamplesIsLeftAsItIs) {
  View(200, 299);
  plotkit::PlotLarge(plotkit::PLOT_KIND_POSITION, *record, style);
  const auto before = Pixels();
  // The key must still be in the script at the end, which shows that the call returned without
  // waiting. A window of 100 is accepted in the cases above, so the limit lies between 99 and 100.
  terminal.PushKey(KEY_ENTER);  // not read
  Select();
  EXPECT_EQ(Viewed(), std::make_pair(200, 299));
  EXPECT_EQ(Pixels(), before);
  EXPECT_FALSE(terminal.ScriptDone());
}

TEST_F(ZoomTest, OnlyTheMousesDirectionCountsAndThePointerGoesBackEveryTime) {
  View(0, 1000);
  // Each position is judged against the reference point, not the one before it: two moves to the
  // right give 200 whatever their length. The third has the reference's own x and counts for
  // nothing; measured from the second it would have been a move to the left. After the click one
  // move to the left narrows 150 to 100, giving 200 to 300.
  MouseTo(kRefX + 1, kRefY);        // right by a pixel
  MouseTo(kRefX + 90, kRefY - 40);  // right, far and up
  MouseTo(kRefX, kRefY + 50);       // down only: no direction
  Click();                          // to sizing
  MouseTo(kRefX - 3, kRefY);        // left
  Click();
  Select();
  EXPECT_EQ(Viewed(), std::make_pair(200, 300));
  int buttons = 0, x = 0, y = 0;
  textkit::MouseStatus(buttons, x, y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(kRefX, kRefY));
}

// The cursor lines are a white column put by exclusive-or over the plot's height: they show on the
// black plot, and putting them again gives the plot back exactly.
TEST_F(ZoomTest, CursorLinesShowOnThePlotAndGoWithoutATrace) {
  View(0, 1000);
  // The plot is drawn before the selection starts so that there is a picture without lines to
  // compare with.
  plotkit::PlotLarge(plotkit::PLOT_KIND_POSITION, *record, style);
  const auto plot = Pixels();
  std::vector<std::uint8_t> with_lines, moved_back;
  // The action runs when the selection polls for input, at which point its lines are on the screen
  // but no key has been read.
  terminal.PushAction([&] {
    with_lines = Pixels();
    ExpectMatchesGolden("zoom_cursor_lines_ega");
  });
  // Right and then Left bring the frame back to its start, so the picture must equal the first
  // one. A line not fully taken away at either step would show as a difference.
  terminal.PushKeys({KEY_RIGHT, KEY_LEFT});
  terminal.PushAction([&] { moved_back = Pixels(); });
  terminal.PushKeys({KEY_ENTER, KEY_ENTER});
  Select();

  EXPECT_EQ(moved_back, with_lines);
  std::vector<int> columns;
  for (int x = 0; x < plotkit::Screen().width(); ++x) {
    int changed = 0;
    for (int y = 0; y < plotkit::Screen().height(); ++y) {
      // Pixels holds the screen row by row, so a pixel's index is its row times the width plus its
      // column.
      const std::size_t i = static_cast<std::size_t>(y * plotkit::Screen().width() + x);
      if (with_lines[i] != plot[i]) {
        ++changed;
        EXPECT_EQ(with_lines[i], plot[i] ^ plotkit::kWhite);
      }
    }
    if (changed > 0) columns.push_back(x);
  }
  // Exactly two columns may differ from the plain plot: one for the frame's beginning and one for
  // its end.
  EXPECT_EQ(columns.size(), 2u) << "two lines";
}

TEST_F(ZoomTest, InTheTwoColourLookTheCursorLinesKeepThePictureInItsTwoColours) {
  // Replaces the colour screen from SetUp, and must come before the plot is drawn.
  Graphic(kEga, true);
  View(0, 1000);
  plotkit::PlotLarge(plotkit::PLOT_KIND_POSITION, *record, style);
  std::set<std::uint8_t> colours;
  terminal.PushAction([&] {
    const auto pixels = Pixels();
    colours = {pixels.begin(), pixels.end()};
  });
  terminal.PushKeys({KEY_ENTER, KEY_ENTER});
  Select();
  EXPECT_EQ(colours, (std::set<std::uint8_t>{plotkit::kBlack, plotkit::kLightGrey}));
}

TEST_F(ZoomTest, TheBarChoosesByPressHotKeyOrEsc) {
  LanguageSelect('e');
  const SoftKeyTable& table = *RecorderText().soft_keys;
  // The choice returned is the place of the key in this set, from 0 to 2. The third key's hot key
  // is the first letter of its label, and Esc gives the same choice as that key.
  const ZoomKeys keys{table[17], table[18],
                      Button{kButtonUp, 0, 535, 328, table[3].w, table[3].h, CP437("CANCEL"), 1}};
  struct Case {
    textkit::Event event;
    std::optional<int> choice;
  };
  const auto key = [](std::uint16_t k) { return textkit::Event{textkit::EV_KEY, k}; };
  const auto press = [](int x, int y) {
    textkit::Event e{textkit::EV_LEFT_DOWN};
    e.x = static_cast<std::uint16_t>(x);
    e.y = static_cast<std::uint16_t>(y);
    return e;
  };
  // Hot keys are tried in small and capital letters. A press beside the keys, or a key that
  // belongs to none of them, gives no choice rather than a default.
  for (const Case& c : std::vector<Case>{{press(380, 335), 0},
                                         {press(345, 335), std::nullopt},  // on the edge: not inside
                                         {press(470, 335), 1},
                                         {press(560, 335), 2},
                                         {key('o'), 0},
                                         {key('A'), 1},
                                         {key('c'), 2},
                                         {key(KEY_ESC), 2},
                                         {key('x'), std::nullopt},
                                         {key(KEY_F1), std::nullopt}}) {
    EXPECT_EQ(ZoomBarChoice(c.event, keys), c.choice);
  }
}

TEST_F(ZoomTest, TheViewZoomsShowsTheWholeCurveAgainAndReturns) {
  const SoftKeyTable& table = *RecorderText().soft_keys;
  const ZoomKeys keys{table[17], table[18],
                      Button{kButtonUp, 0, 535, 328, table[3].w, table[3].h, CP437("ZURUECK"), 1}};
  int returns = 0;
  ZoomView view(keys, [&] { ++returns; });
  View(0, 1000);
  std::pair<int, int> zoomed;
  bool pointer_after_zoom = false;
  terminal.PushAction([&] { ExpectMatchesGolden("zoom_view_ega"); });
  // The o starts the selection, one step to the right moves the frame from 0 to 100, and the two
  // Enters keep its width of 150, which gives 100 to 250.
  terminal.PushKeys({'o', KEY_RIGHT, KEY_ENTER, KEY_ENTER});
  // Range and pointer are read here because the next key, g, widens the range again before Show
  // returns.
  terminal.PushAction([&] {
    zoomed = Viewed();
    pointer_after_zoom = terminal.mouse_cursor_visible();
  });
  terminal.PushKeys({'g', 'z'});
  view.Show(plotkit::PLOT_KIND_POSITION, *record, style);

  EXPECT_EQ(zoomed, std::make_pair(100, 250));
  EXPECT_TRUE(pointer_after_zoom);
  // The range goes to all 1200 samples of the record, not back to the 0 to 1000 that was in view
  // before the zoom.
  EXPECT_EQ(Viewed(), std::make_pair(0, 1200)) << "the whole curve, as after a receive";
  EXPECT_EQ(returns, 1);
  EXPECT_TRUE(terminal.mouse_cursor_visible());

  // A curve without samples keeps its range; Esc returns.
  auto empty = controller::MakeCurveRecord(0);
  // The 7 is a marker: taking the range from the curve's zero samples would overwrite it.
  empty->view_end[plotkit::PLOT_KIND_SPEED] = 7;
  terminal.PushKeys({'G', KEY_ESC});
  view.Show(plotkit::PLOT_KIND_SPEED, *empty, style);
  EXPECT_EQ(empty->view_end[plotkit::PLOT_KIND_SPEED], 7);
  EXPECT_EQ(returns, 2);
}

}  // namespace
}  // namespace recorder::testing
