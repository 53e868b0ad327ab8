#pragma once
// Screen goldens: the whole 80 x 25 text screen of the memory terminal (every cell's character and
// attribute, and the cursor) compared with a readable file in tests/tool/golden/. With
// UPDATE_GOLDEN=1 in the environment the file is written instead, as with the recorder's golden
// images. A mismatch names every differing cell by row and column with the expected and the actual
// character and attribute, and writes the actual screen to golden_diffs/ in the working directory,
// so that `diff` shows it against the golden.
//
// The file: the 25 rows of characters between bars (code page 437 as its Unicode glyphs, a NUL as
// U+2400), the same rows with one symbol per cell for its attribute, the legend of the symbols
// (each with its hexadecimal attribute and the tool's colour roles that have it), and the cursor.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/cp437.h"
#include "platform/testing/memory_terminal.h"
#include "tool/config.h"
#include "tool/profile.h"

namespace tool::testing {

struct ScreenImage {
  std::array<platform::Cell, platform::kScreenCells> cells{};
  platform::CursorState cursor;
};

inline bool SameCursor(const platform::CursorState& a, const platform::CursorState& b) {
  return a.col == b.col && a.row == b.row && a.start == b.start && a.end == b.end;
}
inline bool operator==(const ScreenImage& a, const ScreenImage& b) {
  return a.cells == b.cells && SameCursor(a.cursor, b.cursor);
}

namespace golden_detail {

using platform::kScreenCols;
using platform::kScreenRows;

inline constexpr std::string_view kNulGlyph = "\u2400";
// Printable ASCII but the bar that closes a row; enough for any screen the tool draws.
inline constexpr std::string_view kSymbols =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!\"#$%&'()*+,-./:;<=>?@[\\]^_`{}~";

inline std::uint8_t CharOf(platform::Cell cell) { return static_cast<std::uint8_t>(cell & 0xFF); }
inline std::uint8_t AttrOf(platform::Cell cell) { return static_cast<std::uint8_t>(cell >> 8); }

inline std::string Glyph(std::uint8_t ch) {
  if (ch == 0) return std::string(kNulGlyph);
  return base::Cp437ToUtf8(std::string(1, static_cast<char>(ch)));
}

// The code page 437 code of each glyph that Glyph writes.
inline const std::map<char32_t, std::uint8_t>& CodeOfGlyph() {
  static const std::map<char32_t, std::uint8_t> codes = [] {
    std::map<char32_t, std::uint8_t> map{{U'\u2400', 0}};
    for (int code = 1; code < 256; ++code)
      map.emplace(base::kCp437ToUnicode[static_cast<std::size_t>(code)], code);
    return map;
  }();
  return codes;
}

inline std::string Hex(std::uint8_t value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

// The tool's colour roles that have `attr`, for the reader of the legend.
inline std::string RolesOf(std::uint8_t attr) {
  const ColourRoles& c = Tool().colours;
  const std::pair<const char*, std::uint8_t> roles[] = {{"col_window", c.col_window},
                                                        {"col_frame", c.col_frame},
                                                        {"col_status", c.col_status},
                                                        {"col_connector", c.col_connector},
                                                        {"col_field", c.col_field},
                                                        {"col_selected", c.col_selected},
                                                        {"col_help", c.col_help},
                                                        {"col_notice", c.col_notice},
                                                        {"col_file", c.col_file},
                                                        {"col_box", c.col_box},
                                                        {"col_transfer", c.col_transfer},
                                                        {"col_transfer_text", c.col_transfer_text},
                                                        {"col_menu", c.col_menu},
                                                        {"col_menu_selected", c.col_menu_selected},
                                                        {"col_control", c.col_control},
                                                        {"col_lamp", c.col_lamp},
                                                        {"col_lamp_alarm", c.col_lamp_alarm},
                                                        {"col_button_shadow", c.col_button_shadow},
                                                        {"col_button_edge", c.col_button_edge}};
  std::string names;
  for (const auto& [name, value] : roles)
    if (value == attr) names += std::string(names.empty() ? "" : ", ") + name;
  return names;
}

inline std::string CursorLine(const platform::CursorState& cursor) {
  return "cursor: column " + std::to_string(cursor.col) + ", row " + std::to_string(cursor.row) + ", lines " +
         std::to_string(cursor.start) + "-" + std::to_string(cursor.end);
}

// The code points of a row between its bars, or nothing when the line is no row.
inline std::optional<std::u32string> RowBetweenBars(std::string_view line) {
  if (line.size() < 2 || line.front() != '|' || line.back() != '|') return std::nullopt;
  const std::string_view inside = line.substr(1, line.size() - 2);
  std::u32string points;
  for (std::size_t i = 0; i < inside.size();) points.push_back(base::DecodeUtf8(inside, i));
  if (points.size() != static_cast<std::size_t>(kScreenCols)) return std::nullopt;
  return points;
}

}  // namespace golden_detail

inline ScreenImage CaptureScreen(platform::MemoryTerminal& terminal) {
  ScreenImage image;
  const auto page = terminal.Page(terminal.shown_page());
  std::copy(page.begin(), page.end(), image.cells.begin());
  image.cursor = terminal.Cursor(terminal.shown_page());
  return image;
}

inline std::string FormatScreen(const ScreenImage& image) {
  using namespace golden_detail;
  std::map<std::uint8_t, char> symbol_of;
  std::vector<std::uint8_t> in_order;
  for (const platform::Cell cell : image.cells) {
    if (symbol_of.contains(AttrOf(cell))) continue;
    if (in_order.size() == kSymbols.size()) {
      ADD_FAILURE() << "more attributes on one screen than the golden has symbols for";
      break;
    }
    symbol_of[AttrOf(cell)] = kSymbols[in_order.size()];
    in_order.push_back(AttrOf(cell));
  }
  std::string text = "characters:\n";
  for (int row = 0; row < kScreenRows; ++row) {
    text += '|';
    for (int col = 0; col < kScreenCols; ++col) text += Glyph(CharOf(image.cells[row * kScreenCols + col]));
    text += "|\n";
  }
  text += "attributes:\n";
  for (int row = 0; row < kScreenRows; ++row) {
    text += '|';
    for (int col = 0; col < kScreenCols; ++col) {
      const auto symbol = symbol_of.find(AttrOf(image.cells[row * kScreenCols + col]));
      text += symbol != symbol_of.end() ? symbol->second : '|';
    }
    text += "|\n";
  }
  text += "legend:\n";
  for (const std::uint8_t attr : in_order) {
    const std::string roles = RolesOf(attr);
    text += std::string(1, symbol_of[attr]) + " " + Hex(attr) + (roles.empty() ? "" : "  " + roles) + "\n";
  }
  return text + CursorLine(image.cursor) + "\n";
}

// The screen a golden file holds, or nothing with `error` naming the line that is wrong.
inline std::optional<ScreenImage> ParseScreen(std::string_view text, std::string& error) {
  using namespace golden_detail;
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const std::size_t legend_start = 2 * (kScreenRows + 1) + 1;
  if (lines.size() < legend_start + 1 || lines[0] != "characters:" ||
      lines[kScreenRows + 1] != "attributes:" || lines[legend_start - 1] != "legend:") {
    error = "not a screen golden: it needs the characters, attributes and legend sections";
    return std::nullopt;
  }
  std::map<char32_t, std::uint8_t> attr_of;
  for (std::size_t i = legend_start; i + 1 < lines.size(); ++i) {
    unsigned value = 0;
    if (lines[i].size() < 4 || std::sscanf(lines[i].c_str() + 2, "%2X", &value) != 1) {
      error = "legend line " + std::to_string(i + 1) + " is not '<symbol> <hex attribute>'";
      return std::nullopt;
    }
    attr_of[static_cast<unsigned char>(lines[i][0])] = static_cast<std::uint8_t>(value);
  }
  ScreenImage image;
  for (int row = 0; row < kScreenRows; ++row) {
    const auto chars = RowBetweenBars(lines[1 + row]);
    const auto attrs = RowBetweenBars(lines[kScreenRows + 2 + row]);
    if (!chars || !attrs) {
      error = "row " + std::to_string(row) + " is not 80 cells between bars";
      return std::nullopt;
    }
    for (int col = 0; col < kScreenCols; ++col) {
      const auto code = CodeOfGlyph().find((*chars)[col]);
      const auto attr = attr_of.find((*attrs)[col]);
      if (code == CodeOfGlyph().end() || attr == attr_of.end()) {
        error = "row " + std::to_string(row) + ", column " + std::to_string(col) + " has no code page 437 " +
                (code == CodeOfGlyph().end() ? "character" : "attribute in the legend");
        return std::nullopt;
      }
      image.cells[row * kScreenCols + col] = static_cast<platform::Cell>(attr->second << 8 | code->second);
    }
  }
  platform::CursorState& c = image.cursor;
  if (std::sscanf(lines.back().c_str(), "cursor: column %d, row %d, lines %d-%d", &c.col, &c.row, &c.start,
                  &c.end) != 4) {
    error = "the last line is not the cursor";
    return std::nullopt;
  }
  return image;
}

// Every difference, a row's characters as both screens have them and each differing cell of it;
// empty when the screens are the same.
inline std::string DescribeDifferences(const ScreenImage& expected, const ScreenImage& actual) {
  using namespace golden_detail;
  std::ostringstream out;
  for (int row = 0; row < kScreenRows; ++row) {
    std::string cells, expected_row, actual_row;
    for (int col = 0; col < kScreenCols; ++col) {
      const platform::Cell e = expected.cells[row * kScreenCols + col],
                           a = actual.cells[row * kScreenCols + col];
      expected_row += Glyph(CharOf(e));
      actual_row += Glyph(CharOf(a));
      if (e == a) continue;
      cells += "  row " + std::to_string(row) + ", column " + std::to_string(col) + ": expected '" +
               Glyph(CharOf(e)) + "' attribute " + Hex(AttrOf(e)) + ", actual '" + Glyph(CharOf(a)) +
               "' attribute " + Hex(AttrOf(a)) + "\n";
    }
    if (cells.empty()) continue;
    out << "row " << row << " expected |" << expected_row << "|\n"
        << "row " << row << " actual   |" << actual_row << "|\n"
        << cells;
  }
  if (!SameCursor(expected.cursor, actual.cursor))
    out << "expected " << CursorLine(expected.cursor) << "\nactual   " << CursorLine(actual.cursor) << "\n";
  return out.str();
}

// A build and a language as the goldens' names carry them: "qtam2_german".
inline std::string GoldenCase(const BuildProfile& profile, char language) {
  std::string name(profile.program_name);
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return name + (language == 'e' ? "_english" : "_german");
}

inline std::filesystem::path ScreenGoldenPath(const std::string& name) {
  return std::filesystem::path(TEST_SOURCE_DIR) / "tests/tool/golden" / (name + ".txt");
}

// The screen the terminal shows now against the golden `name`.
inline void ExpectScreenMatchesGolden(platform::MemoryTerminal& terminal, const std::string& name) {
  const ScreenImage actual = CaptureScreen(terminal);
  const std::filesystem::path golden = ScreenGoldenPath(name);
  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(golden, std::ios::binary) << FormatScreen(actual);
    return;
  }
  std::ifstream file(golden, std::ios::binary);
  ASSERT_TRUE(file.good()) << golden.string() << " is missing (UPDATE_GOLDEN=1 writes it)";
  std::string error;
  const std::optional<ScreenImage> expected =
      ParseScreen(std::string(std::istreambuf_iterator<char>(file), {}), error);
  ASSERT_TRUE(expected.has_value()) << golden.string() << ": " << error;
  const std::string differences = DescribeDifferences(*expected, actual);
  if (differences.empty()) return;
  const std::filesystem::path out_dir = std::filesystem::current_path() / "golden_diffs";
  std::filesystem::create_directories(out_dir);
  std::ofstream(out_dir / (name + ".txt"), std::ios::binary) << FormatScreen(actual);
  ADD_FAILURE() << name << " differs from " << golden.string() << " (the actual screen is in "
                << (out_dir / (name + ".txt")).string() << "):\n"
                << differences;
}

}  // namespace tool::testing
