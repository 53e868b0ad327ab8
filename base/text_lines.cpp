/*
 * Splits a text at blanks into words, fills lines greedily with them, and marks the last permitted
 * line when lines are left over.
 */
#include "base/text_lines.h"

#include <algorithm>
#include <utility>

namespace base {

namespace {

constexpr std::string_view kCut = "...";

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < text.size();) {
    // The min turns npos into the text's end; otherwise end + 1 would wrap to 0 and the loop would
    // start again.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    // Runs of blanks give empty words, which are dropped.
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

std::vector<std::string> AllLines(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  for (std::string_view word : Words(text)) {
    if (!line.empty() && line.size() + 1 + word.size() <= width) {
      line += ' ';
      line += word;
      continue;
    }
    if (!line.empty()) lines.push_back(std::exchange(line, {}));
    // With width 10, a word of 25 gives two full lines, and the remaining 5 characters start a
    // line that later words can join.
    for (; word.size() > width; word.remove_prefix(width)) lines.emplace_back(word.substr(0, width));
    line = word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

std::vector<std::string> BreakIntoLines(std::string_view text, std::size_t width, std::size_t max_lines) {
  if (text.size() <= width) return {std::string(text)};
  std::vector<std::string> lines = AllLines(text, width);
  if (lines.size() <= max_lines) return lines;
  lines.resize(max_lines);
  // max_lines must be at least 1, since back() needs a line.
  std::string& last = lines.back();
  // With width 10, a last line of 9 characters is cut to 7 before the dots are added.
  if (last.size() + kCut.size() > width) last.resize(width - kCut.size());
  last += kCut;
  return lines;
}

}  // namespace base
