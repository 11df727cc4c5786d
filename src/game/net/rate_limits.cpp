/*
 * Decides whether a client's message passes. admit counts each arrival, dropped ones included, and
 * asks the token bucket only while the client is not flooding.
 */
#include "game/net/rate_limits.h"

#include <algorithm>
#include <cmath>

bool TokenBucket::take(double now) {
  if (started_) tokens_ = std::min(burst_, tokens_ + std::max(0.0, now - last_) * rate_);
  started_ = true;
  last_ = std::max(last_, now);
  if (tokens_ < 1) return false;
  tokens_ -= 1;
  return true;
}

ClientRateLimits::Verdict ClientRateLimits::admit(RatedKind which, double now) {
  Kind& kind = kinds_[static_cast<std::size_t>(which)];
  auto second = static_cast<std::int64_t>(std::floor(now));
  if (second != kind.second) {
    // The seconds must be adjacent: eleven chats in second 5 mark it, and the eleventh in second 6
    // is flooding.
    kind.lastSecondFlooded = second == kind.second + 1 && kind.count > kind.rate * floodFactor;
    kind.second = second;
    kind.count = 0;
  }
  ++kind.count;
  if (kind.lastSecondFlooded && kind.count > kind.rate * floodFactor) flooding_ = true;
  if (flooding_) return Verdict::Flooding;
  return kind.bucket.take(now) ? Verdict::Accept : Verdict::Drop;
}
