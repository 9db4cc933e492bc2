// How long to wait before trying again what keeps failing (a save, putting a
// rescued note back): 5 s at first, then each wait twice the last, up to
// 5 minutes, so a failure that lasts costs next to nothing.
#pragma once

#include <algorithm>

namespace tb::store {

constexpr int kFirstRetryMs = 5000;
constexpr int kLongestRetryMs = 5 * 60 * 1000;

// The wait after one of `previousMs`; 0 or less: the first wait.
constexpr int nextRetryMs(int previousMs) {
    return previousMs <= 0 ? kFirstRetryMs : std::min(previousMs * 2, kLongestRetryMs);
}

} // namespace tb::store
