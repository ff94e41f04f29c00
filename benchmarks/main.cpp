/*
 * Runs the benchmarks and judges each against a limit. The entry point checks the names it was
 * given, then runs the chosen rows in the table's order; a row calls its function, which may in
 * turn use Compare to time two pieces of work. A figure above the limit or an exception fails the
 * row. The exit code is 0 if the chosen rows pass, 1 if one fails and 2 for an unknown name.
 */
#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "bench.h"

namespace Tavimor::Bench {
namespace {

struct Row {
  std::string_view Name;
  Outcome (*Measure)();
  double Limit;
};

// A limit has the unit of its row's figure: a ratio, except for MiB in update-memory, percent in
// update-main-thread and a count in idle-allocations. The growth rows take ten times the input, so
// 12 leaves linear work a fifth to spare.
constexpr Row kRows[] = {
    {"api-call", ApiCall, 2},
    {"api-parallel", ApiParallel, 2},
    {"json-read", JsonRead, 2},
    {"json-growth", JsonGrowth, 12},
    {"update-time", UpdateTime, 1},
    {"update-memory", UpdateMemory, 32},
    {"update-main-thread", UpdateMainThread, 5},
    {"idle-allocations", IdleAllocations, 0},
    {"jni-call", JniCall, 2},
    {"push-delivery", PushDelivery, 1.5},
    {"quantizer-growth", QuantizerGrowth, 12},
    {"text-search", TextSearch, 1.5},
    {"text-search-malformed", TextSearchMalformed, 1.5},
    {"text-search-growth", TextSearchGrowth, 12},
    {"text-words", TextWords, 1.5},
    {"preferences-write", PreferencesWrite, 1.5},
};

double SecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return ToSeconds(std::chrono::steady_clock::now() - start);
}

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

bool Run(const Row& row) {
  try {
    const Outcome outcome = row.Measure();
    fmt::print("{} {:.2f} {}\n", row.Name, outcome.Figure, row.Limit);
    std::fflush(stdout);
    fmt::print(stderr, "  {}\n", outcome.Detail);
    // The unrounded figure is compared, so 2.004 prints as 2.00 and still misses a limit of 2.
    return outcome.Figure <= row.Limit;
  } catch (const std::exception& error) {
    fmt::print(stderr, "{} failed: {}\n", row.Name, Describe(error));
    return false;
  }
}

}  // namespace

Outcome Compare(const std::function<void()>& subject, const std::function<void()>& yardstick, int repeats) {
  constexpr int kRounds = 15;
  subject();
  yardstick();
  std::vector<double> subjects, yardsticks, ratios;
  for (int round = 0; round < kRounds; ++round) {
    subjects.push_back(SecondsOf(subject));
    yardsticks.push_back(SecondsOf(yardstick));
    ratios.push_back(subjects.back() / yardsticks.back());
  }
  // With 500 repeats, a median of 0.05 s becomes 0.05 * 2,000 = 100 us for each operation.
  const double to_microseconds = 1e6 / repeats;
  return {Median(ratios), fmt::format("{:.2f} us against {:.2f} us", Median(subjects) * to_microseconds,
                                      Median(yardsticks) * to_microseconds)};
}

}  // namespace Tavimor::Bench

/// Runs the named rows, or all. Prints "name figure limit" for each, with the detail on standard error.
int main(int count, char** arguments) {
  using namespace Tavimor::Bench;
  const std::set<std::string_view> wanted(arguments + 1, arguments + count);
  for (const std::string_view name : wanted) {
    if (std::ranges::count(kRows, name, &Row::Name) > 0) continue;
    fmt::print(stderr, "There is no benchmark \"{}\".\n", name);
    return 2;
  }
  bool within_limits = true;
  for (const Row& row : kRows) {
    // The &= does not cut the loop short, so one failure leaves the later rows to run.
    if (wanted.empty() || wanted.contains(row.Name)) within_limits &= Run(row);
  }
  return within_limits ? 0 : 1;
}
