#pragma once
// Every screen text exists in German and English. A screen keeps its texts in one struct per
// language; Texts() gives the one of the language selected once at start-up, so all tables of a
// language are selected together.
#include "tool/config.h"

namespace tool {

template <class Table>
struct MessageTable {
  Table german;
  Table english;
  const Table& operator()() const { return English() ? english : german; }
};

}  // namespace tool
