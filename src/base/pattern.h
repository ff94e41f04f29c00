#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tavimor {

/// A compiled regular expression in Perl syntax, read as PCRE2 reads it. It works on characters, and `\w`, `\d` and
/// `\s` cover all of Unicode: `\w` is a letter, a decimal digit, a nonspacing mark or a connector punctuation (so
/// "e\u0301" and "a‿b" are words, "²" and "①" are not), in classes and as `[:word:]` too, and `\b`, `\B` and the
/// word boundaries `[[:<:]]` and `[[:>:]]` follow it. An expression that could not take these word characters without
/// being read otherwise is refused.
/// Start it with `(?s)` to let "." match a line break, or with `(?i)` to ignore case. A hyphen next to a class is
/// escaped (`[\w\-.]`). It never changes, so threads may share it.
class Pattern {
 public:
  /// A place where the pattern was found. The views point into the searched text.
  struct Match {
    size_t Offset = 0;                     ///< In bytes.
    std::vector<std::string_view> Groups;  ///< The whole match, then each group; empty for one that took no part.

    std::string_view Text() const { return Groups.front(); }
    size_t End() const { return Offset + Text().size(); }
  };

  /// Throws `ArgumentError` for a malformed expression, which says where in it, and for one that is refused.
  explicit Pattern(std::string_view expression);

  // Malformed UTF-8 in a text matches nothing, and no match reaches across it. A search that backtracks beyond all
  // reason throws `FormatError`, and so does a match that would end before it starts ("\K" in a look-ahead).

  /// Whether the pattern covers all of `text`. A final line break does not slip through, as it does with "$".
  bool MatchesWhole(std::string_view text) const;
  bool OccursIn(std::string_view text) const { return Find(text).has_value(); }
  std::optional<Match> Find(std::string_view text) const;
  std::vector<Match> FindAll(std::string_view text) const;
  /// `replacement` is taken literally.
  std::string ReplaceAll(std::string_view text, std::string_view replacement) const;

 private:
  struct Compiled;
  struct Subject;

  /// Whether the pattern is found from `start` on, and where, in `match`.
  bool Search(Subject& subject, size_t start, unsigned options, Match& match) const;

  std::shared_ptr<const Compiled> compiled_;
};

}  // namespace Tavimor
