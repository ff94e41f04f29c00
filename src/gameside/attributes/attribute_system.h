#pragma once

#include <memory>
#include <set>
#include <string>

#include "gameside/attributes/dict.h"

namespace Tavimor::GameSide {

BOOST_DEFINE_ENUM_CLASS(ValueType, Float, Int, Bool)
BOOST_DEFINE_ENUM_CLASS(IntRounding, Floor, Round, Ceil, Cast)

/// A number with its kind. Integers and flags are held as floats too.
class FixedValue {
 public:
  FixedValue() = default;
  FixedValue(float v, ValueType t) : type(t), val(v) {}
  explicit FixedValue(int32_t v) : FixedValue(static_cast<float>(v), ValueType::Int) {}
  explicit FixedValue(std::same_as<bool> auto v) : FixedValue(v ? 1.0F : 0.0F, ValueType::Bool) {}

  float GetFloat() const { return val; }
  bool operator==(const FixedValue&) const = default;
  void DeclareFields(Fields& fields) { fields.Add("val", val).Add("type", type); }

  ValueType type = ValueType::Float;

 private:
  float val = 0;
};

class AttributeSystem;

/// An asset that computes an attribute. The game defines formulas and adds them to `SharedAssets`.
class Formula {
 public:
  virtual ~Formula() = default;

  virtual bool GetBool() = 0;
  virtual float GetFloat() = 0;
  /// May read and set the attributes of `attr`.
  virtual float Evaluate(AttributeSystem& attr) = 0;
  virtual int32_t GetInt(IntRounding r) = 0;
  virtual std::string GetFormat() = 0;

 protected:
  Formula() = default;
};

class FixedValueDict : public Dict<std::string, FixedValue> {};
class FormulaDict : public Dict<std::string, std::shared_ptr<Formula>> {};

/// The named numbers of its node. A fixed value comes before a formula of the same key, and a formula is evaluated each
/// time it is asked for. Main thread only.
class AttributeSystem : public Component {
 public:
  /// Throws for a key that is in neither table, for a formula that fails, and for one that needs its own value.
  float Get(const std::string& key);

  /// Where `Get` would throw, this stores `defaultValue` as the fixed value and returns it.
  float Get(const std::string& key, float defaultValue);

  /// Formulas are not consulted.
  FixedValue GetFixed(const std::string& key) const;

  void Set(const std::string& key, float value) { FixedValues.SetItem(key, FixedValue(value, ValueType::Float)); }
  void Set(const std::string& key, int32_t value) { FixedValues.SetItem(key, FixedValue(value)); }
  /// A template, so that a text or another pointer does not pass for a flag.
  void Set(const std::string& key, std::same_as<bool> auto value) { FixedValues.SetItem(key, FixedValue(value)); }

  void DeclareFields(Fields& fields) override { fields.Add("FixedValues", FixedValues).Add("Formulas", Formulas); }

 private:
  FixedValueDict FixedValues;
  FormulaDict Formulas;
  std::set<std::string> being_evaluated_;
};

}  // namespace Tavimor::GameSide
