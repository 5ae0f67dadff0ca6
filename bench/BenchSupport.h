// What every benchmark program here shares: a fixed iteration count for instruction counting and
// percentiles of latencies measured one by one.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace zk::bench {

// ZK_BENCH_ITERATIONS=N runs every benchmark exactly N times, once: under callgrind the cost of a
// benchmark function divided by N is then its instructions per iteration (bench/count-instructions).
inline void fixedIterationsFromEnvironment(benchmark::internal::Benchmark* b) {
  if (const char* n = std::getenv("ZK_BENCH_ITERATIONS"); n != nullptr && std::atoll(n) > 0)
    b->Iterations(std::atoll(n));
}

// Reports the median and the 99th percentile of `samples` (nanoseconds) as counters in
// microseconds.
inline void reportPercentiles(benchmark::State& state, std::vector<std::int64_t> samples) {
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  auto at = [&](double q) {
    const auto i = static_cast<std::size_t>(q * static_cast<double>(samples.size() - 1));
    return static_cast<double>(samples[i]) / 1000.0;
  };
  state.counters["p50_us"] = at(0.50);
  state.counters["p99_us"] = at(0.99);
}

}  // namespace zk::bench

#define ZK_BENCHMARK(fn) BENCHMARK(fn)->Apply(&zk::bench::fixedIterationsFromEnvironment)
