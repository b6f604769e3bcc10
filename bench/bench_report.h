#pragma once

// What several benchmarks share: the median of their runs and the printed line
// "bench <case>: ours=<ms>ms ref=<ms>ms ratio=<ours/ref>".

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Times in milliseconds with `digits` decimals.
inline void ReportMs(const char* name, double ours, double ref, int digits = 1) {
    std::printf("bench %s: ours=%.*fms ref=%.*fms ratio=%.2f\n", name, digits, ours, digits, ref,
                ours / ref);
    std::fflush(stdout);
}

}  // namespace bench
