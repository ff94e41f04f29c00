#include "base/pattern.h"

#include <new>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <fmt/core.h>
#include <pcre2.h>

#include "base/error.h"

namespace Tavimor {
namespace {

PCRE2_SPTR Units(std::string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data()); }

std::string Reason(int code) {
  char text[256];
  pcre2_get_error_message(code, reinterpret_cast<PCRE2_UCHAR*>(text), sizeof text);
  return text;
}

// PCRE2's own \w takes every number, ² and ① among them, and of the marks and connectors only the underscore. Ours
// is a letter, a decimal digit, a nonspacing mark or a connector punctuation, as in "e\u0301" or "a‿b", so each \w,
// \W, \b and \B is spelled out before the pattern is compiled.
constexpr std::string_view kWordItems = R"(\p{L}\p{Nd}\p{Mn}\p{Pc})";
constexpr std::string_view kWord = R"([\p{L}\p{Nd}\p{Mn}\p{Pc}])";
constexpr std::string_view kNotWord = R"([^\p{L}\p{Nd}\p{Mn}\p{Pc}])";

/// Copies the quoted stretch from the "\Q" at `at` to its "\E" or to the end, and returns where it ends.
size_t CopyQuoted(std::string_view expression, size_t at, std::string& out) {
  const size_t end = expression.find("\\E", at + 2);
  const size_t stop = end == expression.npos ? expression.size() : end + 2;
  out.append(expression.substr(at, stop - at));
  return stop;
}

/// The length of the escape at `at`: "\cX" names a control character by the character after it.
size_t EscapeLength(std::string_view expression, size_t at) {
  return expression[at + 1] == 'c' && at + 2 < expression.size() ? 3 : 2;
}

/// The length of the POSIX item ("[:alpha:]", "[.a.]", "[=a=]") that opens `rest` inside a class, or 0 where its "["
/// is an ordinary member. This is PCRE2's own reading: a "]", or a "[" followed by the item's own mark, that comes
/// before the item's close makes it no item, and the class then ends at that "]". So "[[.]\w.]" is the class "[[.]"
/// followed by "\w.]".
size_t PosixItemLength(std::string_view rest) {
  if (rest.size() < 4 || (rest[1] != ':' && rest[1] != '.' && rest[1] != '=')) return 0;
  const char mark = rest[1];
  for (size_t at = 2; rest.size() - at >= 2; ++at) {
    if (rest[at] == '\\' && (rest[at + 1] == ']' || rest[at + 1] == '\\')) {
      ++at;
    } else if (rest[at] == ']' || (rest[at] == '[' && rest[at + 1] == mark)) {
      return 0;
    } else if (rest[at] == mark && rest[at + 1] == ']') {
      return at + 2;
    }
  }
  return 0;
}

/// Rewrites the class that opens at `at` and returns where it ends. A class that holds \W cannot list the characters
/// that are no word characters, so it becomes an alternative, or for a negated class a look-ahead.
size_t RewriteClass(std::string_view expression, size_t at, std::string& out) {
  size_t next = at + 1;
  const bool negated = next < expression.size() && expression[next] == '^';
  if (negated) ++next;
  std::string items;
  bool notWord = false;
  // A "]" right at the start is a member.
  if (next < expression.size() && expression[next] == ']') items += expression[next++];
  while (next < expression.size() && expression[next] != ']') {
    const std::string_view rest = expression.substr(next);
    if (rest.starts_with("\\w") || rest.starts_with("[:word:]")) {
      items += kWordItems;
      next += rest[0] == '\\' ? 2 : 8;
    } else if (rest.starts_with("\\W") || rest.starts_with("[:^word:]")) {
      notWord = true;
      next += rest[0] == '\\' ? 2 : 9;
    } else if (rest.starts_with("\\Q")) {
      next = CopyQuoted(expression, next, items);
    } else if (rest[0] == '\\' && rest.size() > 1) {
      const size_t length = EscapeLength(expression, next);
      items += rest.substr(0, length);
      next += length;
    } else if (const size_t length = PosixItemLength(rest)) {
      items += rest.substr(0, length);
      next += length;
    } else {
      items += expression[next++];
    }
  }
  if (next >= expression.size()) {
    // Unterminated: left as it stands, for the compiler to refuse.
    out.append(expression.substr(at));
    return expression.size();
  }
  // Without the \W that stood before it, a "^" would now open the class and negate it.
  if (notWord && items.starts_with('^')) items.insert(0, 1, '\\');
  if (!notWord) {
    out += fmt::format("[{}{}]", negated ? "^" : "", items);
  } else if (items.empty()) {
    out += negated ? kWord : kNotWord;
  } else {
    out += negated ? fmt::format("(?:(?![{}]){})", items, kWord) : fmt::format("(?:[{}]|{})", items, kNotWord);
  }
  return next + 1;
}

std::string WithOurWordCharacters(std::string_view expression) {
  std::string out;
  for (size_t at = 0; at < expression.size();) {
    const char c = expression[at];
    if (c == '[') {
      at = RewriteClass(expression, at, out);
      continue;
    }
    if (expression.substr(at).starts_with("(?#")) {  // a comment, copied as it stands
      const size_t end = expression.find(')', at);
      const size_t stop = end == expression.npos ? expression.size() : end + 1;
      out.append(expression.substr(at, stop - at));
      at = stop;
      continue;
    }
    if (c != '\\' || at + 1 == expression.size()) {
      out += c;
      ++at;
      continue;
    }
    switch (expression[at + 1]) {
      case 'Q':
        at = CopyQuoted(expression, at, out);
        continue;
      case 'w':
        out += kWord;
        break;
      case 'W':
        out += kNotWord;
        break;
      case 'b':
        out += fmt::format("(?:(?<={0})(?!{0})|(?<!{0})(?={0}))", kWord);
        break;
      case 'B':
        out += fmt::format("(?:(?<={0})(?={0})|(?<!{0})(?!{0}))", kWord);
        break;
      default: {
        const size_t length = EscapeLength(expression, at);
        out.append(expression.substr(at, length));
        at += length;
        continue;
      }
    }
    at += 2;
  }
  return out;
}

}  // namespace

struct Pattern::Compiled {
  std::unique_ptr<pcre2_code, void (*)(pcre2_code*)> Code{nullptr, pcre2_code_free};
};

Pattern::Pattern(std::string_view expression) {
  auto compiled = std::make_shared<Compiled>();
  int error = 0;
  size_t offset = 0;
  const std::string rewritten = WithOurWordCharacters(expression);
  compiled->Code.reset(pcre2_compile(Units(rewritten), rewritten.size(),
                                     PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr));
  if (!compiled->Code) {
    // The offset counts in the text that was compiled.
    throw ArgumentError(fmt::format("The pattern \"{}\" is malformed at {} of \"{}\": {}", expression, offset,
                                    rewritten, Reason(error)));
  }
  compiled_ = std::move(compiled);
}

bool Pattern::MatchesWhole(std::string_view text) const {
  // The anchors alone would accept a well-formed stretch of a malformed text.
  const auto match = Search(text, 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED);
  return match && match->Text().size() == text.size();
}

std::optional<Pattern::Match> Pattern::Find(std::string_view text) const { return Search(text, 0, 0); }

std::vector<Pattern::Match> Pattern::FindAll(std::string_view text) const {
  std::vector<Match> matches;
  for (auto match = Find(text); match;
       match = Search(text, match->End(), match->Text().empty() ? PCRE2_NOTEMPTY_ATSTART : 0)) {
    matches.push_back(*match);
  }
  return matches;
}

std::string Pattern::ReplaceAll(std::string_view text, std::string_view replacement) const {
  std::string result;
  size_t copied = 0;
  for (const Match& match : FindAll(text)) {
    result.append(text.substr(copied, match.Offset - copied)).append(replacement);
    copied = match.End();
  }
  return result.append(text.substr(copied));
}

std::optional<Pattern::Match> Pattern::Search(std::string_view text, size_t start, unsigned options) const {
  const pcre2_code* code = compiled_->Code.get();
  const std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> data(
      pcre2_match_data_create_from_pattern(code, nullptr), pcre2_match_data_free);
  if (!data) throw std::bad_alloc();

  const int found = pcre2_match(code, Units(text), text.size(), start, options, data.get(), nullptr);
  if (found == PCRE2_ERROR_NOMATCH) return std::nullopt;
  if (found < 0) throw FormatError("The text cannot be searched: " + Reason(found));

  const size_t* bounds = pcre2_get_ovector_pointer(data.get());
  Match match{.Offset = bounds[0]};
  match.Groups.resize(pcre2_get_ovector_count(data.get()));
  for (int group = 0; group < found; ++group, bounds += 2) {
    if (bounds[0] != PCRE2_UNSET) match.Groups[group] = text.substr(bounds[0], bounds[1] - bounds[0]);
  }
  return match;
}

}  // namespace Tavimor
