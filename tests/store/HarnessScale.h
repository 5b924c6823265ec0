#pragma once
#include <cstdlib>
#include <cstring>

// The fault harness runs a short form by default (every ./test and CI run) and its long form
// with TRITILE_HARNESS=long, where each test covers every case instead of a spread of them.
inline bool LongHarness() {
    const char* v = std::getenv("TRITILE_HARNESS");
    return v && std::strcmp(v, "long") == 0;
}

// Case numbers 1..count, all of them in the long form, else about `spread` spaced evenly
// (always the first and the last).
template <typename F>
void ForSpread(int count, int spread, F&& each) {
    if (count <= 0) return;
    const int step = LongHarness() || count <= spread ? 1 : (count + spread - 1) / spread;
    for (int n = 1; n <= count; n += step) each(n);
    if ((count - 1) % step != 0) each(count);
}
