#include "qtctl/json.h"

#include <cstdio>

namespace qtctl::json {

namespace {

// The length of the well-formed UTF-8 sequence that starts at text[i], or 0 when none does there
// (a byte of another code page, a cut or overlong sequence, a surrogate, beyond U+10FFFF).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i) {
  const auto at = [&](std::size_t k) -> unsigned {
    return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
  };
  const unsigned first = at(0);
  if (first < 0x80) return 1;
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the second byte's range
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3;
    if (first == 0xE0) low = 0xA0;
    if (first == 0xED) high = 0x9F;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4;
    if (first == 0xF0) low = 0x90;
    if (first == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at(1) < low || at(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if (at(k) < 0x80 || at(k) > 0xBF) return 0;
  return length;
}

void AppendEscaped(std::string& out, char ch) {
  switch (ch) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      if (static_cast<unsigned char>(ch) < 0x20) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(ch));
        out += escaped;
      } else {
        out += ch;
      }
  }
}

}  // namespace

// UTF-8 passes as it is; a byte that is no part of it (a file name in another code page, a name
// the controller holds) becomes U+FFFD, so that every report is JSON that a strict reader takes.
Value String(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceAt(text, i);
    if (length == 0) {
      out += "\\ufffd";
      ++i;
    } else if (length == 1) {
      AppendEscaped(out, text[i++]);
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out + '"';
}

Value Number(long long value) { return std::to_string(value); }
Value Bool(bool value) { return value ? "true" : "false"; }

Value NumberText(std::string_view text) {
  if (text.empty()) return String(text);
  std::size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return String(text);
  for (; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return String(text);
  return Value(text);
}

Value Array(const std::vector<Value>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i != 0) out += ',';
    out += items[i];
  }
  return out + ']';
}

Value Strings(const std::vector<std::string>& items) {
  std::vector<Value> values;
  for (const std::string& item : items) values.push_back(String(item));
  return Array(values);
}

Object& Object::Add(std::string_view key, Value value) {
  fields_.emplace_back(std::string(key), std::move(value));
  return *this;
}

Value Object::Text() const {
  std::string out = "{";
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (i != 0) out += ',';
    out += String(fields_[i].first);
    out += ':';
    out += fields_[i].second;
  }
  return out + '}';
}

}  // namespace qtctl::json
