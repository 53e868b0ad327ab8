#pragma once
// How the code below the screens fails: a result holds its value, or a message for people that
// names what failed and why ("cannot open /dev/ttyUSB0: no such device"). Whoever passes a failure
// on keeps its words, adding at most what it was doing; so a reason is never lost on its way to the
// screen, and the compiler refuses a result that is dropped unread.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace base {

// What failed and why, naming the object: the file, the device, the field.
struct Failure {
  std::string message;
};

namespace detail {
inline const std::string kNoError;  // what error() gives for a result that did not fail
}  // namespace detail

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only for a result that is ok.
  T& operator*() & { return *std::get_if<0>(&state_); }
  const T& operator*() const& { return *std::get_if<0>(&state_); }
  T&& operator*() && { return std::move(*std::get_if<0>(&state_)); }
  T* operator->() { return std::get_if<0>(&state_); }
  const T* operator->() const { return std::get_if<0>(&state_); }

  // Why it failed; empty when it did not.
  const std::string& error() const {
    const Failure* failure = std::get_if<1>(&state_);
    return failure != nullptr ? failure->message : detail::kNoError;
  }

 private:
  std::variant<T, Failure> state_;
};

// Done, or why not.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Failure failure) : failure_(std::move(failure)) {}

  bool ok() const { return !failure_; }
  explicit operator bool() const { return ok(); }

  // Why it failed; empty when it did not.
  const std::string& error() const { return failure_ ? failure_->message : detail::kNoError; }

 private:
  std::optional<Failure> failure_;
};

using Status = Result<void>;

}  // namespace base
