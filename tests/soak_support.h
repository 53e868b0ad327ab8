#pragma once
// For the long runs on the fake clock: how long they last and the heap in use, which is to stay flat.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator keeps its own books (its header comes with clang, not with g++).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace testing_support {

inline constexpr std::uint64_t kMinuteMs = 60'000;

// SOAK_MINUTES long (make soak: 8 hours), else the short form the test suite runs.
inline std::uint64_t SoakMs(std::uint64_t short_minutes) {
  const char* minutes = std::getenv("SOAK_MINUTES");
  return (minutes != nullptr ? std::strtoull(minutes, nullptr, 10) : short_minutes) * kMinuteMs;
}

inline std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

}  // namespace testing_support
