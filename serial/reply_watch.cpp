#include "serial/reply_watch.h"

#include <algorithm>

namespace serial {

std::uint64_t CharacterTimeUs(const platform::LineSettings& settings) {
  const int parity_bits = settings.parity == platform::Parity::None ? 0 : 1;
  const int bits = 1 + settings.data_bits + parity_bits + settings.stop_bits;
  return static_cast<std::uint64_t>(bits) * 1'000'000 / static_cast<std::uint64_t>(settings.baud);
}

void ReplyWatch::Sent(std::uint64_t now_us) {
  const std::uint64_t reply_us = now_us + 2 * character_us_;
  watch_from_us_ = reply_us - std::min(reply_us, kReplyWatchLeadUs);
  watch_until_us_ = reply_us + character_us_;
}

std::optional<std::uint64_t> ReplyWatch::WakeBy(std::uint64_t now_us) const {
  if (now_us >= watch_until_us_) return std::nullopt;
  return std::max(now_us, watch_from_us_);
}

}  // namespace serial
