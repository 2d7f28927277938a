// The cost of one flat function call (rect_contains) against a trivial
// function of the host with the same arguments, both called the way a script
// calls them, in the same run. Prints the ratio of the medians of several rounds.
#include <engine/host.h>
#include <testhost/testhost.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using vlm::testhost::Host;
using vlm::testhost::Value;

namespace {

double round_ns(Host& host, const char* function, const Value& rect, int calls) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < calls; ++i) host.call(function, {rect, 5.0, 5.0});
  const auto stop = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(stop - start).count() / calls;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int calls = argc > 1 ? std::atoi(argv[1]) : 200000;
  const int rounds = 7;
  Host host;
  host.load(VLM_MODULE_PATH);
  vlm::engine::register_function("vlm_bench_noop", vlm::engine::noop_handler);
  host.begin();
  Value rect = host.call("new_rect", {0.0, 0.0, 10.0, 10.0}).value;
  std::vector<double> flat, noop;
  for (int r = 0; r < rounds; ++r) {
    noop.push_back(round_ns(host, "vlm_bench_noop", rect, calls));
    flat.push_back(round_ns(host, "rect_contains", rect, calls));
  }
  const double f = median(flat), n = median(noop);
  std::printf("rect_contains: %.1f ns per call, trivial host function: %.1f ns per call, ratio %.2f\n", f, n, f / n);
  host.end();
  return 0;
}
