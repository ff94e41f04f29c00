/*
 * Supplies the default random source, one generator that is seeded at construction and locked for
 * each draw, so that threads can share it.
 */
#include "platform/runtime/random_source.h"

#include <cmath>
#include <mutex>
#include <random>

#include "platform/runtime/runtime.h"

namespace Tavimor {
namespace {

class SeededRandomSource final : public RandomSource {
 public:
  float Float(float from, float to) override {
    constexpr int kSteps = 1 << 24;  // every step is a float of its own in [0, 1]
    return std::lerp(from, to, static_cast<float>(Draw(0, kSteps)) / kSteps);
  }

  int Int(int from, int to) override {
    // Needed because the range drawn from below would be empty. `Int(2, 5)` draws 2 to 4, and
    // `Int(5, 2)` draws 3 to 5.
    if (from == to) return from;
    return from < to ? Draw(from, to - 1) : Draw(to + 1, from);
  }

 private:
  int Draw(int lowest, int highest) {
    const std::lock_guard lock(mutex_);
    return std::uniform_int_distribution(lowest, highest)(engine_);
  }

  std::mutex mutex_;
  std::mt19937 engine_{std::random_device()()};
};

}  // namespace

RandomSource& RandomSource::Instance() { return Runtime::Current().Get<RandomSource>(); }

std::shared_ptr<RandomSource> RandomSource::MakeDefault() { return std::make_shared<SeededRandomSource>(); }

}  // namespace Tavimor
