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

}  // namespace

struct Pattern::Compiled {
  std::unique_ptr<pcre2_code, void (*)(pcre2_code*)> Code{nullptr, pcre2_code_free};
};

Pattern::Pattern(std::string_view expression) {
  auto compiled = std::make_shared<Compiled>();
  int error = 0;
  size_t offset = 0;
  compiled->Code.reset(pcre2_compile(Units(expression), expression.size(),
                                     PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr));
  if (!compiled->Code) {
    throw ArgumentError(fmt::format("The pattern \"{}\" is malformed at {}: {}", expression, offset, Reason(error)));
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
