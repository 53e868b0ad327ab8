#include "tool/editors/angle_table_editor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/records.h"
#include "tests/tool/editor_fixture.h"
#include "tests/tool/screen_golden.h"
#include "textkit/window.h"
#include "tool/parameter_blocks.h"

namespace tool {
namespace {

using namespace platform::keys;
using protocol::ANGLE_UNSET;

// The window at column 10, row 4 has its interior at column 11, row 5.
constexpr int kLeft = 11;
constexpr int kTop = 5;

class AngleTableTest : public testing::EditorFixture {
 protected:
  void Show() {
    AngleTableShow();
    EXPECT_TRUE(terminal.ScriptDone());
  }
  // A hand-made table of `count` positions with entry k = value(k).
  void HandMade(int count, int turns = 1) {
    Blocks().table.distribution = 1;
    Blocks().table.position_count = count;
    Blocks().table.turn_count = turns;
  }
  // The place of the k-th shown entry (0..29) of the page: its number and its value.
  std::string Number(int place) const {
    return Text(kLeft + (place / 10) * 20 + 3, kTop + 4 + place % 10, 4);
  }
  std::string Value(int place) const { return Text(kLeft + (place / 10) * 20 + 9, kTop + 4 + place % 10, 9); }
  bool Marked(int place) const {
    const int col = kLeft + (place / 10) * 20 + 1, row = kTop + 4 + place % 10;
    return AttrAt(col, row) == Tool().colours.col_field &&
           AttrAt(col + 16, row) == Tool().colours.col_field &&
           AttrAt(col + 17, row) == Tool().colours.col_box;
  }
  char EarlierMark() const { return static_cast<char>(CharAt(kLeft, kTop + 3)); }
  char LaterMark() const { return static_cast<char>(CharAt(kLeft + 58, kTop + 3)); }
  std::int32_t& Entry(int k) { return Blocks().angle_table[static_cast<std::size_t>(k)]; }
};

// Every cell of the window over the screen it opens on: the header, the ten even values with their
// thousands dots, blank places after them and no page marks.
TEST_F(AngleTableTest, AnEvenTableOfTenPositionsIsShownInTheWindowAsTheGoldenScreen) {
  Then([&] { testing::ExpectScreenMatchesGolden(terminal, "angle_table_even_ten"); });
  Type({KEY_ENTER});
  Show();
  EXPECT_EQ(Entry(10), ANGLE_UNSET);
}

TEST_F(AngleTableTest, ThirtyFiveEntriesPageByTenAndEndShowsTheLastPage) {
  Blocks().table.position_count = 35;
  Then([&] {
    EXPECT_EQ(EarlierMark(), ' ');
    EXPECT_EQ(LaterMark(), '\xAF');
    EXPECT_EQ(AttrAt(kLeft + 58, kTop + 3), Tool().colours.col_notice);
  });
  Type({KEY_RIGHT});
  const auto expect_entries_11_to_40 = [&] {
    EXPECT_EQ(Number(0), "  11");
    EXPECT_EQ(Number(24), "  35");
    EXPECT_EQ(Number(25), "    ");
    EXPECT_EQ(Value(29), std::string(9, ' '));
    EXPECT_EQ(EarlierMark(), '\xAE');
    EXPECT_EQ(LaterMark(), ' ');
  };
  Then(expect_entries_11_to_40);
  Type({KEY_RIGHT});  // no further: the page already shows the last entry
  Then(expect_entries_11_to_40);
  Type({KEY_HOME});
  Then([&] { EXPECT_EQ(Number(0), "   1"); });
  Type({KEY_END});
  Then(expect_entries_11_to_40);
  Type({KEY_LEFT, KEY_LEFT});  // never left of entry 1
  Then([&] {
    EXPECT_EQ(Number(0), "   1");
    EXPECT_EQ(EarlierMark(), ' ');
  });
  Type({KEY_ESC});
  Show();
}

TEST_F(AngleTableTest, EditModeTakesValuesUpToTheTurnsTimes4095AndShowsThemWithDots) {
  HandMade(12, 2);
  for (int k = 0; k < 12; ++k) Entry(k) = ANGLE_UNSET;
  Then([&] {
    EXPECT_TRUE(Marked(0));
    EXPECT_EQ(Value(0), "    -----");
  });
  Type("8191");
  Type({KEY_ENTER});
  Then([&] {
    EXPECT_EQ(Value(0), std::string(9, ' ')) << "8191 is refused with 2 turns";
    EXPECT_TRUE(Marked(0));
  });
  Type("8190");
  Type({KEY_DOWN});
  Then([&] {
    EXPECT_EQ(Value(0), "    8.190");
    EXPECT_TRUE(Marked(1));
    EXPECT_FALSE(Marked(0));
    EXPECT_EQ(textkit::WinAktiv()->flags & textkit::WIN_CURSOR_ON, 0) << "the cursor is off after the entry";
  });
  Type("12345678");  // the eighth digit starts a new number
  Type({KEY_ENTER});
  Type("5");
  Type({' '});  // Space in the middle of an entry unsets it and moves on, as Space first does
  Type("7");
  Type({KEY_ENTER});
  Type({KEY_ENTER});  // moves on without editing
  Type({' '});
  Type("9999999");
  Type({KEY_ENTER});  // refused
  Type({KEY_ENTER});  // no digits: unset
  Then([&] {
    EXPECT_EQ(Value(6), "    -----");
    EXPECT_TRUE(Marked(7));
  });
  Type({KEY_ESC});
  Entry(4) = 44;
  Entry(6) = 123;
  Show();
  EXPECT_EQ(Entry(0), 8190);
  EXPECT_EQ(Entry(1), 8);
  EXPECT_EQ(Entry(2), ANGLE_UNSET);
  EXPECT_EQ(Entry(3), 7);
  EXPECT_EQ(Entry(4), 44);
  EXPECT_EQ(Entry(5), ANGLE_UNSET);
  EXPECT_EQ(Entry(6), ANGLE_UNSET);
  EXPECT_EQ(Entry(7), ANGLE_UNSET);
}

TEST_F(AngleTableTest, EditSelectionScrollsTheColumnsByTen) {
  HandMade(45);
  Type({KEY_RIGHT, KEY_RIGHT});
  Then([&] {
    EXPECT_TRUE(Marked(20));
    EXPECT_EQ(Number(0), "   1");
  });
  Type({KEY_RIGHT});  // entry 31 leaves the page: it scrolls by ten
  Then([&] {
    EXPECT_EQ(Number(0), "  11");
    EXPECT_TRUE(Marked(20));
    EXPECT_FALSE(Marked(10));
  });
  Type({KEY_RIGHT});  // 41 exists
  Type({KEY_RIGHT});  // 51 does not: the last entry
  Then([&] {
    EXPECT_EQ(Number(0), "  21");
    EXPECT_TRUE(Marked(24));
    EXPECT_EQ(LaterMark(), ' ');
  });
  Type({KEY_HOME});
  Then([&] {
    EXPECT_EQ(Number(0), "   1");
    EXPECT_TRUE(Marked(0));
  });
  Type({KEY_UP});  // nothing before entry 1
  Then([&] { EXPECT_TRUE(Marked(0)); });
  Type({KEY_END});
  Then([&] {
    EXPECT_EQ(Number(0), "  21");  // (45 / 10) * 10 - 20
    EXPECT_TRUE(Marked(24));
  });
  Type({KEY_DOWN});  // no entry after the last
  Then([&] { EXPECT_TRUE(Marked(24)); });
  Type({KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_UP});  // entry 45 to 14 leaves the page: back by ten
  Then([&] {
    EXPECT_EQ(Number(0), "  11");
    EXPECT_TRUE(Marked(3));
  });
  Type({KEY_ESC});
  Show();
}

TEST_F(AngleTableTest, AReceivedTableOf1439EntriesIsShownAndPaged) {
  protocol::TableBlock block;
  block.distribution = 1;
  block.position_count = 1439;
  block.turn_count = 256;
  protocol::AngleTable angles{};
  for (int k = 0; k < 1439; ++k) angles[static_cast<std::size_t>(k)] = k * 700;
  ASSERT_EQ(DecodeRecord(BlockKind::Table, protocol::EncodeTableRecord("BIG", block, angles)), 1);
  Type({KEY_END});
  Then([&] {
    EXPECT_EQ(Number(0), "1411");
    EXPECT_EQ(Value(0), "  987.000");
    EXPECT_EQ(Number(28), "1439");
    EXPECT_EQ(Value(28), "1.006.600");
    EXPECT_EQ(Number(29), "    ");
    EXPECT_TRUE(Marked(28));
    EXPECT_EQ(EarlierMark(), '\xAE');
    EXPECT_EQ(LaterMark(), ' ');
  });
  Type({KEY_LEFT});
  Then([&] {
    EXPECT_EQ(Number(0), "1411");
    EXPECT_TRUE(Marked(18));
  });
  Type({KEY_ESC});
  Show();
}

TEST_F(AngleTableTest, EntriesAddedAfterTheCountWasLoweredShowAsUnset) {
  HandMade(10);
  for (int k = 0; k < 10; ++k) Entry(k) = 100 + k;
  Type({KEY_ESC});
  Show();
  Blocks().table.position_count = 5;
  Type({KEY_ESC});
  Show();
  Blocks().table.position_count = 8;
  Then([&] {
    EXPECT_EQ(Value(4), "      104");
    EXPECT_EQ(Value(5), "    -----");
    EXPECT_EQ(Value(7), "    -----");
    EXPECT_EQ(Number(8), "    ");
  });
  Type({KEY_ESC});
  Show();
}

// The window is built once and kept; a page start kept from a longer table comes back inside a
// shorter one, and a table of no positions leaves only Esc.
TEST_F(AngleTableTest, AKeptPageBeyondTheCountComesBackAndAnEmptyTableTakesOnlyEsc) {
  HandMade(100);
  Type({KEY_END, KEY_ESC});
  Show();
  Blocks().table.position_count = 15;
  Then([&] {
    EXPECT_EQ(Number(0), "   1");  // (15 / 10) * 10 - 20 is below 0
    EXPECT_TRUE(Marked(0));
    EXPECT_EQ(Number(15), "    ");
  });
  Type({KEY_ESC});
  Show();
  Blocks().table.position_count = 0;
  Then([&] {
    EXPECT_EQ(Number(0), "    ");
    EXPECT_FALSE(Marked(0));
    EXPECT_EQ(EarlierMark(), ' ');
    EXPECT_EQ(LaterMark(), ' ');
  });
  Type({KEY_DOWN, KEY_END, '5', ' ', KEY_RIGHT, KEY_ENTER});
  Then([&] { EXPECT_EQ(Number(0), "    "); });
  Type({KEY_ESC});
  Show();
  EXPECT_EQ(Entry(0), ANGLE_UNSET);
  Blocks().table.distribution = 0;  // the even table of no positions leaves with Esc only as well
  Type({KEY_ENTER, KEY_RIGHT});
  Then([&] { EXPECT_EQ(Number(0), "    "); });
  Type({KEY_ESC});
  Show();
}

TEST_F(AngleTableTest, TheWindowIsBuiltOnceAndShownAgainOverWhatIsUnderIt) {
  const std::vector<std::string> under = Screen();
  UseLanguage('e');
  Type({KEY_ESC});
  Show();
  EXPECT_EQ(Screen(), under);
  UseLanguage('d');  // a rebuilt window would now show the German title
  Then([&] {
    EXPECT_EQ(Text(kLeft + 16, kTop, 25), "  A N G L E   T A B L E  ");
    EXPECT_EQ(Text(kLeft, kTop + 2, 8), " Number ");
  });
  Type({KEY_ESC});
  Show();
}

}  // namespace
}  // namespace tool
