#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "base/pattern.h"
#include "bench.h"

namespace Tavimor::Bench {
namespace {

constexpr size_t kMegabyte = 1'000'000;
constexpr std::string_view kTag = "<[^<>]+>";
constexpr std::string_view kWord = R"(\b\w+\b)";
/// As the rich text finds its links.
constexpr std::string_view kLink = R"re((?s)<link\s*=\s*"?([^<>]*?)"?\s*>(.*?)(?=</?link\b|\z))re";

/// Rich text with a tag every 20 bytes, as an announcement has it.
std::string Markup(size_t bytes) {
  std::string markup;
  markup.reserve(bytes + 20);
  for (int line = 0; markup.size() < bytes; ++line)
    markup += line % 2 == 0 ? "<b>Text 中文 and 1" : "</b>A line, 中文.\n";
  return markup;
}

/// Finds every tag and removes them all, as the rich text does.
void SearchTags(const Pattern& tag, const std::string& markup) {
  Require(tag.FindAll(markup).size() == markup.size() / 20, "every tag is found");
  Require(tag.ReplaceAll(markup, "").size() == markup.size() - (markup.size() / 40) * 7, "every tag is removed");
}

/// `markup` with a space made a malformed byte about every `every` bytes.
std::string Spoilt(std::string markup, size_t every) {
  for (size_t at = markup.find(' ', every); at != markup.npos; at = markup.find(' ', at + every)) markup[at] = '\xFF';
  return markup;
}

/// The same with PCRE2 alone: the text checked once, then searched from each match's end.
class BareSearch {
 public:
  explicit BareSearch(std::string_view expression = kTag) {
    int error = 0;
    size_t offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.data()), expression.size(), PCRE2_UTF | PCRE2_UCP,
                          &error, &offset, nullptr);
    Require(code_ != nullptr, "the pattern compiles");
    data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
  }
  ~BareSearch() {
    pcre2_match_data_free(data_);
    pcre2_code_free(code_);
  }
  BareSearch(const BareSearch&) = delete;
  BareSearch& operator=(const BareSearch&) = delete;

  void Run(const std::string& markup) const {
    std::vector<std::pair<size_t, size_t>> found;
    Each(markup, [&](size_t start, size_t end) { found.emplace_back(start, end); });
    Require(found.size() == markup.size() / 20, "every tag is found");
    std::string removed;
    size_t copied = 0;
    Each(markup, [&](size_t start, size_t end) {
      removed.append(markup, copied, start - copied);
      copied = end;
    });
    removed.append(markup, copied);
    Require(removed.size() == markup.size() - (markup.size() / 40) * 7, "every tag is removed");
  }

  /// Every match found from each match's end, in the list that `Pattern::FindAll` gives.
  std::vector<Pattern::Match> FindAll(const std::string& text) const {
    std::vector<Pattern::Match> found;
    Each(text, [&](size_t start, size_t end) {
      found.push_back({.Offset = start, .Groups = {std::string_view(text).substr(start, end - start)}});
    });
    return found;
  }

 private:
  template <typename Found>
  void Each(const std::string& markup, Found&& found) const {
    const auto* subject = reinterpret_cast<PCRE2_SPTR>(markup.data());
    unsigned options = 0;  // the first search checks the text
    for (size_t start = 0; pcre2_match(code_, subject, markup.size(), start, options, data_, nullptr) >= 0;
         options = PCRE2_NO_UTF_CHECK) {
      const size_t* bounds = pcre2_get_ovector_pointer(data_);
      found(bounds[0], bounds[1]);
      start = bounds[1];
    }
  }

  pcre2_code* code_ = nullptr;
  pcre2_match_data* data_ = nullptr;
};

}  // namespace

Outcome TextSearch() {
  const std::string markup = Markup(kMegabyte);
  const Pattern tag{std::string(kTag)};
  const BareSearch bare;
  return Compare([&] { SearchTags(tag, markup); }, [&] { bare.Run(markup); });
}

/// Every tag found in a text with a malformed byte every 256 bytes; and in one with a single malformed byte, by
/// patterns that name the start of the search or of the text, or are large. Each against PCRE2 alone over the same
/// text with those bytes made spaces, making the same list of matches; the figure is the larger.
Outcome TextSearchMalformed() {
  const std::string markup = Markup(kMegabyte);
  const std::string often = Spoilt(markup, 256), once = Spoilt(markup, markup.size() / 2);
  const size_t tags = markup.size() / 20;
  std::string words = R"(\A(?:word0)";
  for (int word = 1; word < 1500; ++word) words += "|word" + std::to_string(word);
  const std::vector<std::string> expressions{fmt::format("(*NOTEMPTY_ATSTART){}", kTag),
                                             fmt::format("(?#{})\\Ax|{}", std::string(65536, ' '), kTag),
                                             fmt::format("{})|{}", words, kTag)};
  const Pattern tag{std::string(kTag)};
  const std::vector<Pattern> patterns(expressions.begin(), expressions.end());
  const BareSearch bare;
  const std::vector<BareSearch> bares(expressions.begin(), expressions.end());
  const Outcome between = Compare([&] { Require(tag.FindAll(often).size() == tags, "every tag is found"); },
                                  [&] { Require(bare.FindAll(markup).size() == tags, "every tag is found"); });
  const Outcome starts = Compare(
      [&] {
        for (const Pattern& pattern : patterns) Require(pattern.FindAll(once).size() == tags, "every tag is found");
      },
      [&] {
        for (const BareSearch& search : bares) Require(search.FindAll(markup).size() == tags, "every tag is found");
      });
  return {std::max(between.Figure, starts.Figure),
          fmt::format("{:.2f} between malformed bytes, {}; {:.2f} by the patterns that name a start, {}",
                      between.Figure, between.Detail, starts.Figure, starts.Detail)};
}

/// Two lines of the markup hold nine words, and it holds no link.
void RequireWordsAndNoLinks(size_t words, size_t links, const std::string& markup) {
  Require(words == markup.size() / 40 * 9, "every word is found");
  Require(links == 0, "no link is found");
}

Outcome TextWords() {
  const std::string markup = Markup(kMegabyte);
  const Pattern word{std::string(kWord)}, link{std::string(kLink)};
  const BareSearch bareWord(kWord), bareLink(kLink);
  return Compare(
      [&] { RequireWordsAndNoLinks(word.FindAll(markup).size(), link.FindAll(markup).size(), markup); },
      [&] { RequireWordsAndNoLinks(bareWord.FindAll(markup).size(), bareLink.FindAll(markup).size(), markup); });
}

Outcome TextSearchGrowth() {
  const std::string large = Markup(10 * kMegabyte);
  const std::string small = Markup(kMegabyte);
  const Pattern tag{std::string(kTag)};
  return Compare([&] { SearchTags(tag, large); }, [&] { SearchTags(tag, small); });
}

}  // namespace Tavimor::Bench
