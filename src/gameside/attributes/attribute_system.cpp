/*
 * Looks up named numbers, taking a fixed value first and otherwise evaluating a formula, which may
 * call back into the same object for other attributes.
 */
#include "gameside/attributes/attribute_system.h"

#include "base/scope_exit.h"

namespace Tavimor::GameSide {

float AttributeSystem::Get(const std::string& key) {
  std::shared_ptr<Formula> formula;
  if (FixedValues.ContainsKey(key) || !Formulas.TryGetValue(key, formula)) return GetFixed(key).GetFloat();
  if (!formula) throw MissingError("The formula of \"" + key + "\" is not set.");

  // Holds the keys now under evaluation, so a formula for a that reads b, whose formula reads a,
  // throws here instead of recursing without end.
  const auto [entry, first_time] = being_evaluated_.insert(key);
  if (!first_time) throw InvalidOperationError("The formula of \"" + key + "\" needs its own value.");
  // Runs on a throw too, or the key would stay blocked. Nested inserts leave a set's iterators
  // valid.
  const ScopeExit evaluated([&] { being_evaluated_.erase(entry); });
  return formula->Evaluate(*this);
}

float AttributeSystem::Get(const std::string& key, float defaultValue) {
  try {
    return Get(key);
  } catch (...) {
    // From now on this value hides any formula of the same key, even one that failed only once.
    Set(key, defaultValue);
    return defaultValue;
  }
}

FixedValue AttributeSystem::GetFixed(const std::string& key) const {
  FixedValue value;
  if (!FixedValues.TryGetValue(key, value)) throw Error("key does not exist");
  return value;
}

}  // namespace Tavimor::GameSide
