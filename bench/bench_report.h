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

// Times in milliseconds with `digits` decimals; `note`, when given, says in brackets after
// the ratio what the reference is.
inline void ReportMs(const char* name, double ours, double ref, int digits = 1,
                     const char* note = nullptr) {
    std::printf("bench %s: ours=%.*fms ref=%.*fms ratio=%.2f%s%s%s\n", name, digits, ours, digits,
                ref, ours / ref, note ? " (" : "", note ? note : "", note ? ")" : "");
    std::fflush(stdout);
}

}  // namespace bench
