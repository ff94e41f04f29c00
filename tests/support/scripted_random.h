#pragma once

#include <algorithm>
#include <deque>
#include <mutex>

#include "platform/runtime/random_source.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::Testing {

/// Has the current runtime's random draws give these values in turn, and then the last one for ever. Each is confined
/// to the bounds of its draw.
inline void ScriptRandom(std::deque<float> values) {
  struct Scripted final : RandomSource {
    float Float(float from, float to) override { return std::clamp(Next(), from, to); }
    int Int(int from, int to) override { return std::clamp(static_cast<int>(Next()), from, std::max(from, to - 1)); }
    float Next() {
      const std::lock_guard lock(mutex);
      const float value = left.front();
      if (left.size() > 1) left.pop_front();
      return value;
    }

    std::mutex mutex;
    std::deque<float> left;
  };
  const auto source = std::make_shared<Scripted>();
  source->left = std::move(values);
  Runtime::Current().Provide<RandomSource>(source);
}

}  // namespace Tavimor::Testing
