#include "qtctl/json.h"

#include <cstdio>

namespace qtctl::json {

Value String(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
          out += escaped;
        } else {
          out += ch;  // UTF-8 passes as it is
        }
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
