#pragma once

#include <functional>
#include <utility>

namespace Tavimor {

/// Holds a registration (an event handler, a timer, running work) and ends it when it is reset, replaced or destroyed.
/// It may outlive what it was obtained from.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}
  Subscription(Subscription&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    const Subscription replaced(std::exchange(end_, std::exchange(other.end_, nullptr)));
    return *this;
  }
  ~Subscription() { Reset(); }

  /// Ends the registration now.
  void Reset() {
    if (const auto end = std::exchange(end_, nullptr)) end();
  }

  /// Lets the registration go on without this handle.
  void Detach() { end_ = nullptr; }

  explicit operator bool() const { return static_cast<bool>(end_); }

 private:
  std::function<void()> end_;
};

}  // namespace Tavimor
