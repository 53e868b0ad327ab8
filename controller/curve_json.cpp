/*
 * Builds the JSON text of a curve record by appending to one string, so the order of the calls in
 * CurveJson is the order of the fields. Each call writes a separator and the name, then a number,
 * an array or ready-made JSON, and Close ends the text. Names and nested JSON go in as they are,
 * unescaped, so both must already be valid.
 */
#include "controller/curve_json.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <string_view>

#include "controller/figures_text.h"
#include "controller/number_text.h"

namespace controller {
namespace {

// One field per line, arrays on theirs.
class JsonObject {
 public:
  JsonObject() { text_ = "{"; }

  template <class Number>
  void Field(std::string_view name, Number value) {
    Name(name);
    AppendNumber(text_, value);
  }

  template <class Range>
  void Array(std::string_view name, const Range& values) {
    Name(name);
    // The bracket serves as the first separator: 1 and 2 give "[1, 2]". An empty range never
    // writes it, so the end then adds both brackets.
    std::string_view separator = "[";
    for (const auto value : values) {
      text_ += separator;
      AppendNumber(text_, value);
      separator = ", ";
    }
    text_ += std::empty(values) ? "[]" : "]";
  }

  void Object(std::string_view name, std::string_view json) {
    Name(name);
    text_ += json;
  }

  // Moves the text out, so it can only be called on an object given up with std::move.
  std::string Close() && { return std::move(text_) + "\n}\n"; }

 private:
  void Name(std::string_view name) {
    // The comma goes before every field but the first, which leaves none trailing.
    text_ += first_ ? "\n  \"" : ",\n  \"";
    first_ = false;
    text_ += name;
    text_ += "\": ";
  }

  std::string text_;
  bool first_ = true;
};

// The clamp keeps first() within the array: with 3000 samples the commands ask for 3001 and get
// 3000.
std::span<const float> Cut(const CurveArray& curve, int count) {
  return std::span(curve).first(
      static_cast<std::size_t>(std::clamp(count, 0, static_cast<int>(curve.size()))));
}

}  // namespace

std::string CurveJson(const CurveRecord& r, int receive_result, double figures_window) {
  JsonObject json;
  json.Field("receive_result", receive_result);
  json.Field("curve_index", r.curve_index);
  json.Array("position_curve", Cut(r.position_curve, r.sample_count));
  json.Array("speed_curve", Cut(r.speed_curve, r.sample_count));
  json.Array("lag_curve", Cut(r.lag_curve, r.sample_count));
  json.Array("command_curve", Cut(r.command_curve, r.sample_count + 1));
  json.Field("sample_count", r.sample_count);
  json.Array("curve_minimum", r.curve_minimum);
  json.Array("curve_maximum", r.curve_maximum);
  json.Array("view_begin", r.view_begin);
  json.Array("view_end", r.view_end);
  json.Field("curve_colour", r.curve_colour);
  json.Field("ramp_divisor", r.ramp_divisor);
  json.Field("max_speed", r.max_speed);
  json.Field("target_speed", r.target_speed);
  json.Field("lag_distance", r.lag_distance);
  json.Field("kv_factor", r.kv_factor);
  json.Field("sample_period", r.sample_period);
  json.Field("target_position", r.target_position);
  json.Field("peak_speed", r.peak_speed);
  json.Field("curve_valid", r.curve_valid);
  json.Field("peak_lag", r.peak_lag);
  json.Object("figures", FiguresJson(ComputeMoveFigures(r, figures_window)));
  return std::move(json).Close();
}

}  // namespace controller
