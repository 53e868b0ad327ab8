#pragma once
// What every fuzz target shares: a property check that stops the run with the property's text (so a
// finding names what broke, not only where), and a reader that splits the fuzzer's bytes into the
// choices and the data of one run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

namespace fuzzing {

[[noreturn]] inline void PropertyFailed(const char* property, const char* file, int line) {
  std::fprintf(stderr, "property broken: %s (%s:%d)\n", property, file, line);
  std::abort();
}

// Holds in every build (the fuzz build defines NDEBUG).
#define FUZZ_CHECK(condition) \
  ((condition) ? void(0) : ::fuzzing::PropertyFailed(#condition, __FILE__, __LINE__))

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}

  bool empty() const { return bytes_.empty(); }
  std::size_t size() const { return bytes_.size(); }

  // The next byte, 0 once the input is used up.
  std::uint8_t Byte() {
    if (bytes_.empty()) return 0;
    const std::uint8_t byte = bytes_.front();
    bytes_ = bytes_.subspan(1);
    return byte;
  }

  // The next up to n bytes.
  std::span<const std::uint8_t> Take(std::size_t n) {
    const auto taken = bytes_.first(std::min(n, bytes_.size()));
    bytes_ = bytes_.subspan(taken.size());
    return taken;
  }

  // Everything not taken yet.
  std::span<const std::uint8_t> Rest() { return Take(bytes_.size()); }
  std::string_view RestAsText() {
    const auto rest = Rest();
    return {reinterpret_cast<const char*>(rest.data()), rest.size()};
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace fuzzing
