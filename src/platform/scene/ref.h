#pragma once

#include <concepts>
#include <cstddef>
#include <memory>

#include "base/error.h"

namespace Tavimor {

/// A node, component, scene or template that the caller counted on is not there. The message names it.
class MissingError : public Error {
 public:
  using Error::Error;
};

/// Holds a node or a component. It tests false when it is empty and also once its target is destroyed. The target's
/// memory stays until the last holder lets go, so two components that hold each other let go in `OnDestroy`.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T& target) : target_(target.shared_from_this(), &target) {}
  explicit Ref(std::shared_ptr<T> target) : target_(std::move(target)) {}
  template <std::derived_from<T> U>
  Ref(const Ref<U>& other) : target_(other.Shared()) {}

  explicit operator bool() const { return target_ && !target_->IsDestroyed(); }
  bool operator==(const Ref&) const = default;

  /// Throws `MissingError` when empty. A destroyed target can still be read and written, to no effect on the scene.
  T& operator*() const {
    if (!target_) throw MissingError("The reference to a node or component is not set.");
    return *target_;
  }
  T* operator->() const { return &**this; }

  /// Empty unless the target is a `U`.
  template <typename U>
  Ref<U> As() const {
    return Ref<U>(std::dynamic_pointer_cast<U>(target_));
  }
  const std::shared_ptr<T>& Shared() const { return target_; }

 private:
  std::shared_ptr<T> target_;
};

}  // namespace Tavimor
