#pragma once

#include <memory>

namespace Tavimor {

/// Uniform random numbers for game logic, never for secrets. Usable from any thread.
class RandomSource {
 public:
  static RandomSource& Instance();
  static std::shared_ptr<RandomSource> MakeDefault();

  virtual ~RandomSource() = default;

  /// A draw between the two bounds, both included.
  virtual float Float(float from, float to) = 0;

  /// A draw from `from` towards `to`, which is excluded; `from` when they are equal.
  virtual int Int(int from, int to) = 0;
};

}  // namespace Tavimor
