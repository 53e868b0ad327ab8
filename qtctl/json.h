#pragma once
// The few pieces of JSON that qtctl's one-line reports are made of. A value is kept as its JSON
// text, so that objects nest by plain concatenation.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qtctl::json {

using Value = std::string;  // JSON text

Value String(std::string_view text);
Value Number(long long value);
Value Bool(bool value);
inline Value Null() { return "null"; }
// A number given as its text ("12"); a value that is none becomes a string.
Value NumberText(std::string_view text);
Value Array(const std::vector<Value>& items);
Value Strings(const std::vector<std::string>& items);

// Fields in the order they are added.
class Object {
 public:
  Object& Add(std::string_view key, Value value);
  Value Text() const;

 private:
  std::vector<std::pair<std::string, Value>> fields_;
};

}  // namespace qtctl::json
