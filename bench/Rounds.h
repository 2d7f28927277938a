// Rounds of two loops taking turns: round r times ours and the reference one
// after the other (which goes first alternates), so a shared machine's change
// of speed meets both alike. The figure is the median of the rounds' ratios.
//
// Each timed turn ends by settling the heap: glibc keeps small blocks freed
// on its fast lists and sorts them out only at the next large allocation, so
// without it the loop that runs next pays for the frees of the one before
// (qpdf's loop leaves some 26 MB of them, 35 to 45 ms of work, when a
// 1,000-page document goes).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

  // "label: ours X ms, qpdf Y ms, ratio R (aim <= A)  [rounds: r1 r2 ...]"
  void Print(const char* label, const char* aim = nullptr) const {
    if (ratios.empty()) return;
    std::printf("%s: ours %.2f ms, qpdf %.2f ms, ratio %.2f", label, OursMedian() * 1e3, TheirsMedian() * 1e3,
                RatioMedian());
    if (aim) std::printf(" (aim <= %s)", aim);
    std::printf("  [rounds:");
    for (double r : ratios) std::printf(" %.2f", r);
    std::printf("]\n");
  }
};

// A large allocation makes glibc finish the frees of what ran before it.
inline void Settle() {
  void* volatile block = std::malloc(4096);
  std::free(block);
}

inline double Seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  Settle();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// `--ours` on the command line: only our loop runs (for a profiler).
inline bool OursOnly(int argc, char** argv) { return argc > 1 && std::strcmp(argv[1], "--ours") == 0; }

// One untimed turn of each first (it warms caches and the allocator), then
// `rounds` timed rounds.
inline Turns TakeTurns(int rounds, const std::function<void()>& ours, const std::function<void()>& theirs,
                       bool ours_only = false) {
  if (ours_only) {
    for (int r = 0; r <= rounds; ++r) ours();
    return {};
  }
  Seconds(ours);
  Seconds(theirs);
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
