#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tavimor::Http {

/// The header fields of a request or a response, in the order in which they were added. Names are matched without
/// regard to case; well-known ones take their usual spelling and others keep the one they came with.
class Headers {
 public:
  struct Field {
    std::string Name;
    /// Never empty. A request sends them on one line, joined with ", ".
    std::vector<std::string> Values;

    bool operator==(const Field&) const = default;
  };

  using value_type = Field;
  using const_iterator = std::vector<Field>::const_iterator;

  Headers() = default;
  Headers(std::initializer_list<std::pair<std::string_view, std::string_view>> fields);

  /// Appends a value, which may be empty. Throws ArgumentError for a name that is no HTTP token, and for a value with
  /// CR, LF or NUL.
  void Add(std::string_view name, std::string_view value);
  /// Replaces every value of `name`. Refuses what Add refuses, and then changes nothing.
  void Set(std::string_view name, std::string_view value);
  void Remove(std::string_view name);
  /// Adds a received "Name: value" line. False, and nothing added, when it is not one.
  bool AddLine(std::string_view line);

  bool Contains(std::string_view name) const { return Find(name) != nullptr; }
  /// The values joined with ", "; none when the field is missing.
  std::optional<std::string> Get(std::string_view name) const;
  std::vector<std::string> Values(std::string_view name) const;

  const_iterator begin() const { return fields_.begin(); }
  const_iterator end() const { return fields_.end(); }
  size_t size() const { return fields_.size(); }
  bool operator==(const Headers&) const = default;

 private:
  const Field* Find(std::string_view name) const;

  std::vector<Field> fields_;
};

}  // namespace Tavimor::Http
