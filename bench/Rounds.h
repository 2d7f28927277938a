// Rounds of two loops taking turns: round r times ours and the reference one
// after the other (which goes first alternates), so a shared machine's change
// of speed meets both alike. The figure is the median of the rounds' ratios.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

struct Turns {
  std::vector<double> ours, theirs, ratios;  // seconds; ours / theirs per round

  static double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  }
  double OursMedian() const { return Median(ours); }
  double TheirsMedian() const { return Median(theirs); }
  double RatioMedian() const { return Median(ratios); }

  // "label: ours X ms, qpdf Y ms, ratio R (rounds: r1 r2 ...)"
  void Print(const char* label, const char* aim = nullptr) const {
    std::printf("%s: ours %.2f ms, qpdf %.2f ms, ratio %.2f", label, OursMedian() * 1e3, TheirsMedian() * 1e3,
                RatioMedian());
    if (aim) std::printf(" (aim <= %s)", aim);
    std::printf("  [rounds:");
    for (double r : ratios) std::printf(" %.2f", r);
    std::printf("]\n");
  }
};

inline double Seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One untimed turn of each first (it warms caches and the allocator), then
// `rounds` timed rounds.
inline Turns TakeTurns(int rounds, const std::function<void()>& ours, const std::function<void()>& theirs) {
  ours();
  theirs();
  Turns turns;
  for (int r = 0; r < rounds; ++r) {
    double a, b;
    if (r % 2 == 0) {
      a = Seconds(ours);
      b = Seconds(theirs);
    } else {
      b = Seconds(theirs);
      a = Seconds(ours);
    }
    turns.ours.push_back(a);
    turns.theirs.push_back(b);
    turns.ratios.push_back(a / b);
  }
  return turns;
}

}  // namespace bench
