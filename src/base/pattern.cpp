#include "base/pattern.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <set>
#include <variant>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <fmt/core.h>
#include <pcre2.h>
#include <utf8.h>

#include "base/error.h"

namespace Tavimor {
namespace {

PCRE2_SPTR Units(std::string_view text) { return reinterpret_cast<PCRE2_SPTR>(text.empty() ? "" : text.data()); }

std::string Reason(int code) {
  char text[256];
  pcre2_get_error_message(code, reinterpret_cast<PCRE2_UCHAR*>(text), sizeof text);
  return text;
}

constexpr unsigned kOptions = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;

using CodePointer = std::unique_ptr<pcre2_code, void (*)(pcre2_code*)>;

struct Compilation {
  CodePointer Compiled{nullptr, pcre2_code_free};
  int Error = 0;
  size_t Offset = 0;
};

Compilation Compile(std::string_view expression, unsigned options) {
  Compilation compilation;
  compilation.Compiled.reset(
      pcre2_compile(Units(expression), expression.size(), options, &compilation.Error, &compilation.Offset, nullptr));
  return compilation;
}

// PCRE2's own \w takes every number, ² and ① among them, and of the marks and connectors only the underscore. Ours
// is a letter, a decimal digit, a nonspacing mark or a connector punctuation, as in "e\u0301" or "a‿b", so each \w,
// \W, \b, \B, [:word:], [:^word:] and word boundary ("[[:<:]]", "[[:>:]]") is spelled out before the pattern is
// compiled. Each stays one item, as PCRE2 reads it: a class, or an assertion that nothing after it backtracks into,
// since a backtracking verb after a group acts otherwise (in "a-b", "a*?\b(*THEN)-" finds "-", and it would find
// "a-" after a group with two branches).
constexpr std::string_view kWordMembers = R"(\p{L}\p{Nd}\p{Mn}\p{Pc})";
/// The other general categories.
constexpr std::string_view kNotWordMembers =
    R"(\p{Mc}\p{Me}\p{Nl}\p{No}\p{Pd}\p{Ps}\p{Pe}\p{Pi}\p{Pf}\p{Po}\p{S}\p{Z}\p{C})";
constexpr std::string_view kWord = R"([\p{L}\p{Nd}\p{Mn}\p{Pc}])";
constexpr std::string_view kNotWord = R"([^\p{L}\p{Nd}\p{Mn}\p{Pc}])";

/// A callout as PCRE2 compiled it, with its places in bytes.
struct Callout {
  uint32_t Number = 0;
  size_t Position = 0;  ///< For one of the caller's, after its ")".
  size_t NextItemLength = 0;
  std::optional<size_t> StringOffset;  ///< Where the text of its string starts, if it has one.
};

/// PCRE2's error, and where in the expression it found it, in bytes.
struct Failure {
  int Error = 0;
  size_t Offset = 0;
};

/// The callouts that PCRE2 compiles into `expression` with `options`, which may ask for automatic ones, or PCRE2's
/// error. PCRE2's 32-bit library tells them: it reads a well-formed pattern as the 8-bit one does, in code points
/// rather than bytes, but has room for far more. The 8-bit one holds 64 KB of compiled pattern, and places below 64 K
/// (a callout's place beyond that is told as if 64 K less); an automatic callout takes several times the room of a
/// character, and a group that is repeated is compiled once for each repeat.
std::variant<std::vector<Callout>, Failure> CalloutsOf(std::string_view expression, unsigned options) {
  std::vector<uint32_t> characters;
  std::vector<size_t> byteAt;  // by the character
  for (auto at = expression.begin(); at != expression.end();) {
    byteAt.push_back(at - expression.begin());
    characters.push_back(utf8::next(at, expression.end()));
  }
  byteAt.push_back(expression.size());
  characters.push_back(0);  // so that an empty pattern has an address
  int error = 0;
  size_t offset = 0;
  const std::unique_ptr<pcre2_code_32, void (*)(pcre2_code_32*)> code(
      pcre2_compile_32(characters.data(), characters.size() - 1, options, &error, &offset, nullptr),
      pcre2_code_free_32);
  if (!code) return Failure{.Error = error, .Offset = byteAt[std::min(offset, byteAt.size() - 1)]};
  // As PCRE2 tells them, in characters.
  std::vector<pcre2_callout_enumerate_block_32> told;
  pcre2_callout_enumerate_32(
      code.get(),
      [](pcre2_callout_enumerate_block_32* callout, void* context) {
        static_cast<std::vector<pcre2_callout_enumerate_block_32>*>(context)->push_back(*callout);
        return 0;
      },
      &told);
  // The callout at the end may tell the length of an option setting before it, after a verb and another setting as
  // in "(*THEN)(?i)(?i)", and so reach beyond the end; but no item follows it there.
  const auto byte = [&](size_t character) { return byteAt[std::min(character, byteAt.size() - 1)]; };
  std::vector<Callout> callouts;
  for (const pcre2_callout_enumerate_block_32& callout : told) {
    const size_t at = byte(callout.pattern_position);
    callouts.push_back(
        {.Number = callout.callout_number,
         .Position = at,
         .NextItemLength = byte(callout.pattern_position + callout.next_item_length) - at,
         .StringOffset = callout.callout_string ? std::optional(byte(callout.callout_string_offset)) : std::nullopt});
  }
  return callouts;
}

/// A stretch of the expression from the start of one item, as PCRE2 reads it, to the start of the next: the item,
/// its quantifier, and whatever PCRE2 passes over after it (white space and comments under (?x), "\E", "\Q\E").
struct Item {
  size_t Start = 0;
  size_t End = 0;

  auto operator<=>(const Item&) const = default;
};

/// The callouts that `expression` holds itself, each from its "(?C" to its ")", as PCRE2 tells them; or PCRE2's
/// error.
std::variant<std::vector<Item>, Failure> OwnCallouts(std::string_view expression) {
  if (expression.find("(?C") == expression.npos) return std::vector<Item>{};
  auto callouts = CalloutsOf(expression, kOptions);
  if (const Failure* failure = std::get_if<Failure>(&callouts)) return *failure;
  std::set<Item> own;  // one in a repeated group is told for each repeat
  for (const Callout& callout : std::get<std::vector<Callout>>(callouts)) {
    // It ends after its ")"; before that stand "(?C" and a number, which may be missing, or a string's delimiter.
    const size_t end = callout.Position;
    const size_t start =
        callout.StringOffset ? *callout.StringOffset - 1 : expression.find_last_not_of("0123456789", end - 2) + 1;
    own.insert({start - 3, end});
  }
  return std::vector(own.begin(), own.end());
}

/// The items of `expression`, or PCRE2's error. Compiled with automatic callouts, it has one before each item, which
/// tells where the item stands; a group that is repeated is compiled more than once, so the same item may be told
/// more than once. A callout that the expression holds itself takes the place of the automatic one before the next
/// item, but tells where it ends itself, before whatever PCRE2 passes over there ("\E", a comment, white space under
/// (?x)). So the items are read with each such callout turned into a comment of the same length, which PCRE2 passes
/// over.
std::variant<std::set<Item>, Failure> ItemsOf(std::string_view expression) {
  const auto own = OwnCallouts(expression);
  if (const Failure* failure = std::get_if<Failure>(&own)) return *failure;
  std::string commented(expression);
  for (const Item& callout : std::get<std::vector<Item>>(own)) {
    commented.replace(callout.Start, callout.End - callout.Start,
                      fmt::format("(?#{})", std::string(callout.End - callout.Start - 4, ' ')));
  }
  const auto callouts = CalloutsOf(commented, kOptions | PCRE2_AUTO_CALLOUT);
  if (const Failure* failure = std::get_if<Failure>(&callouts)) return *failure;
  std::set<Item> items;
  for (const Callout& callout : std::get<std::vector<Callout>>(callouts)) {
    if (callout.NextItemLength > 0) items.insert({callout.Position, callout.Position + callout.NextItemLength});
  }
  return items;
}

/// The length of the POSIX item ("[:alpha:]", "[.a.]", "[=a=]") at `at` inside a class, or 0 where that is no
/// item. This is PCRE2's own reading: a "]", or a "[" followed by the item's own mark, that comes before the item's
/// close makes it no item.
size_t PosixItemLength(std::string_view expression, size_t at) {
  const std::string_view rest = expression.substr(at);
  if (rest.size() < 4 || rest[0] != '[' || (rest[1] != ':' && rest[1] != '.' && rest[1] != '=')) return 0;
  const char mark = rest[1];
  for (size_t next = 2; rest.size() - next >= 2; ++next) {
    if (rest[next] == '\\' && (rest[next + 1] == ']' || rest[next + 1] == '\\')) {
      ++next;
    } else if (rest[next] == ']' || (rest[next] == '[' && rest[next + 1] == mark)) {
      return 0;
    } else if (rest[next] == mark && rest[next + 1] == ']') {
      return next + 2;
    }
  }
  return 0;
}

/// A class as PCRE2 reads it.
struct Class {
  size_t End = 0;  ///< Its closing "]".
  bool Negated = false;
  std::vector<std::pair<size_t, std::string_view>> WordMembers;  ///< Where \w, \W, [:word:] and [:^word:] stand.

  bool operator==(const Class&) const = default;
};

/// Reads the class that opens at `at` as PCRE2 reads it, with spaces and tabs passed over where `skipsSpaces`, as
/// under (?xx). Nothing if it does not end.
std::optional<Class> ReadClass(std::string_view expression, size_t at, bool skipsSpaces) {
  Class read;
  size_t next = at + 1;
  // Before its first member PCRE2 passes over "\E", "\Q\E" and one "^", which negates it, and under (?xx) spaces and
  // tabs; a "]" that comes next is a member.
  for (;;) {
    const std::string_view rest = expression.substr(next);
    if (rest.starts_with("\\E")) {
      next += 2;
    } else if (rest.starts_with("\\Q\\E")) {
      next += 4;
    } else if (skipsSpaces && (rest.starts_with(' ') || rest.starts_with('\t'))) {
      ++next;
    } else if (!read.Negated && rest.starts_with('^')) {
      read.Negated = true;
      ++next;
    } else {
      break;
    }
  }
  bool quoted = false;
  for (bool first = true; next < expression.size(); first = false) {
    const std::string_view rest = expression.substr(next);
    if (quoted) {
      quoted = !rest.starts_with("\\E");
      next += quoted ? 1 : 2;
    } else if (rest[0] == ']' && !first) {
      read.End = next;
      return read;
    } else if (rest[0] == '\\' && rest.size() > 1) {
      // "\cX" names a control character by the character after it.
      if (rest[1] == 'Q') quoted = true;
      if (rest[1] == 'w' || rest[1] == 'W') read.WordMembers.emplace_back(next, rest.substr(0, 2));
      next += rest[1] == 'c' ? 3 : 2;
    } else if (const size_t length = PosixItemLength(expression, next)) {
      const std::string_view item = rest.substr(0, length);
      if (item == "[:word:]" || item == "[:^word:]") read.WordMembers.emplace_back(next, item);
      next += length;
    } else {
      ++next;
    }
  }
  return std::nullopt;
}

/// The expression rewritten so that its word characters are ours. PCRE2 tells where its items stand, so that what it
/// reads as a comment, a quoted text or an escaped character is left alone; each \w, \W, \b, \B and word boundary
/// is replaced, and each class that holds a word member is rewritten in place.
class Rewrite {
 public:
  explicit Rewrite(std::string_view expression) : expression_(expression) {
    auto items = ItemsOf(expression);
    if (const Failure* failure = std::get_if<Failure>(&items))
      throw Unmodelled({0, expression}, Reason(failure->Error));
    items_ = std::move(std::get<std::set<Item>>(items));
    // Not a place between two word characters or two others.
    const std::string boundary = fmt::format("(?!(?<={0})(?={0})|(?<!{0})(?!{0}))", kWord);
    for (const Item& item : items_) {
      if (item.Start < copied_) continue;
      const std::string_view text = expression.substr(item.Start, item.End - item.Start);
      if (text.starts_with("\\w") || text.starts_with("\\W")) {
        Replace(item, 2, std::string(text[1] == 'w' ? kWord : kNotWord), true);
      } else if (text.starts_with("\\b")) {
        Replace(item, 2, boundary);
        boundaries_ = true;
      } else if (text.starts_with("\\B")) {
        Replace(item, 2, fmt::format("(?!(?<={0})(?!{0})|(?<!{0})(?={0}))", kWord));
        boundaries_ = true;
      } else if (text.starts_with("[[:<:]]") || text.starts_with("[[:>:]]")) {
        // PCRE2 reads them as "\b(?=\w)" and "\b(?<=\w)", so that a quantifier after one takes its last assertion.
        Replace(item, 7, fmt::format("{}(?{}{})", boundary, text[3] == '<' ? "=" : "<=", kWord));
        boundaries_ = true;
      } else if (text.starts_with('[') && text.size() > 1) {
        RewriteClass(item);
      }
    }
    rewritten_.append(expression.substr(copied_));
  }

  const std::string& Text() const { return rewritten_; }

  /// Throws `ArgumentError` unless PCRE2 reads the rewrite as it reads the expression: each item that was not
  /// replaced where it has moved to, each rewritten class as one item where it was put, and nothing else outside
  /// what was put in.
  void Check() const {
    if (replaced_.empty()) return;
    // PCRE2 10.42 leaves a look-behind in a group within a look-behind without its length after "(*FAIL)" or
    // "(*ACCEPT)", and so fails it; its own word boundaries are no look-behinds, but ours are.
    const auto cut = std::ranges::find_if(items_, [&](const Item& item) {
      const std::string_view text = expression_.substr(item.Start);
      return text.starts_with("(*F") || text.starts_with("(*ACCEPT");
    });
    if (boundaries_ && cut != items_.end()) {
      throw ArgumentError(fmt::format(
          "The pattern \"{}\" cannot take our word characters beside \"{}\" at {}: a word boundary is made of "
          "look-behinds, which PCRE2 may read without their length after it",
          expression_, expression_.substr(cut->Start, cut->End - cut->Start), cut->Start));
    }
    auto items = ItemsOf(rewritten_);
    if (const Failure* failure = std::get_if<Failure>(&items))
      throw Unmodelled(ReplacedAt(failure->Offset), Reason(failure->Error));
    std::set<Item> expected;
    for (const Item& item : items_) {
      const auto replaced = std::ranges::find(replaced_, item.Start, &Replacement::From);
      if (replaced == replaced_.end()) {
        expected.insert({Moved(item.Start), Moved(item.End)});
      } else if (replaced->Core) {
        expected.insert(*replaced->Core);
      }
    }
    for (const Item& item : std::get<std::set<Item>>(items)) {
      const bool putIn = std::ranges::any_of(replaced_, [&](const Replacement& replaced) {
        return item.Start >= replaced.NewFrom && item.Start < replaced.NewTo;
      });
      if (expected.erase(item) == 0 && !putIn) throw Unmodelled(ReplacedAt(item.Start));
    }
    if (!expected.empty()) throw Unmodelled(ReplacedAt(expected.begin()->Start));
  }

 private:
  struct Replacement {
    size_t From = 0, To = 0;        ///< In the expression.
    size_t NewFrom = 0, NewTo = 0;  ///< In the rewrite.
    std::optional<Item> Core;       ///< The one item that the rewrite must hold there, such as the rewritten class.
  };

  /// Replaces the first `length` bytes of `item` with `text`. Where `oneItem`, PCRE2 must read `text` and the rest
  /// of `item`, its quantifier, as one item, as it reads `item`.
  void Replace(const Item& item, size_t length, const std::string& text, bool oneItem = false) {
    rewritten_.append(expression_.substr(copied_, item.Start - copied_));
    const size_t start = rewritten_.size();
    std::optional<Item> core;
    if (oneItem) core = Item{start, start + text.size() + (item.End - item.Start - length)};
    replaced_.push_back({item.Start, item.Start + length, start, start + text.size(), core});
    rewritten_ += text;
    copied_ = item.Start + length;
  }

  /// Puts our word characters into the class that opens `item`, in place, so that PCRE2 reads it as before: its
  /// start, its end, its ranges, its negation. \w becomes our word's members and [:word:] a POSIX item and those
  /// members; \W becomes the other general categories, and [:^word:] a POSIX item of no word characters and those.
  void RewriteClass(const Item& item) {
    // Where the "[" is followed by "\E" it may stand quoted, and where the class starts with spaces or tabs (?xx)
    // may pass over them: PCRE2 tells.
    bool skipsSpaces = false;
    if (expression_.substr(item.Start + 1).starts_with("\\E") ||
        ReadClass(expression_, item.Start, false) != ReadClass(expression_, item.Start, true)) {
      const std::optional<bool> probed = Probe(item);
      if (!probed) return;
      skipsSpaces = *probed;
    }
    const std::optional<Class> read = ReadClass(expression_, item.Start, skipsSpaces);
    if (!read || read->End >= item.End) throw Unmodelled(item);
    if (read->WordMembers.empty()) return;

    std::string text;
    size_t copied = item.Start;
    for (const auto& [at, member] : read->WordMembers) {
      text.append(expression_.substr(copied, at - copied));
      copied = at + member.size();
      if (member == "\\w") {
        text += kWordMembers;
      } else if (member == "[:word:]") {
        text += R"([:alpha:]\p{Nd}\p{Mn}\p{Pc})";
      } else if (member == "\\W") {
        text += kNotWordMembers;
      } else {
        text += "[:space:]";
        text += kNotWordMembers;
      }
    }
    text.append(expression_.substr(copied, read->End + 1 - copied));
    Replace(item, read->End + 1 - item.Start, text, true);
  }

  /// Whether the "[" that opens `item` opens a class, and then whether spaces are passed over in it: PCRE2 reads a
  /// probe put before it, which is plain text where the "[" stands quoted. Nothing where it opens none.
  std::optional<bool> Probe(const Item& item) const {
    // In a look-ahead, so that the probe adds no length to a look-behind around it.
    constexpr std::string_view kProbe = "(?=(?C254)[ ]])";
    const std::string probed =
        fmt::format("{}{}{}", expression_.substr(0, item.Start), kProbe, expression_.substr(item.Start));
    const auto callouts = CalloutsOf(probed, kOptions);
    if (const Failure* failure = std::get_if<Failure>(&callouts)) throw Unmodelled(item, Reason(failure->Error));
    const std::vector<Callout>& told = std::get<std::vector<Callout>>(callouts);
    const auto probe = std::ranges::find_if(
        told, [&](const Callout& callout) { return callout.Number == 254 && callout.Position == item.Start + 10; });
    if (probe == told.end()) return std::nullopt;
    // Without (?xx) the probe holds the class "[ ]" and a "]"; with it, the class "[ ]]".
    if (probe->NextItemLength != 3 && probe->NextItemLength != 4) throw Unmodelled(item);
    return probe->NextItemLength == 4;
  }

  /// Where a place of the expression that no replacement covers has moved to in the rewrite.
  size_t Moved(size_t at) const {
    size_t moved = at;
    for (const Replacement& replaced : replaced_) {
      if (replaced.To <= at) moved = moved + (replaced.NewTo - replaced.NewFrom) - (replaced.To - replaced.From);
    }
    return moved;
  }

  /// The place and text in the expression of the replacement in or after which a place of the rewrite lies.
  std::pair<size_t, std::string_view> ReplacedAt(size_t at) const {
    const Replacement* found = &replaced_.front();
    for (const Replacement& replaced : replaced_) {
      if (replaced.NewFrom <= at) found = &replaced;
    }
    return {found->From, expression_.substr(found->From, found->To - found->From)};
  }

  ArgumentError Unmodelled(const Item& item, std::string_view reason = "") const {
    return Unmodelled({item.Start, expression_.substr(item.Start, item.End - item.Start)}, reason);
  }

  ArgumentError Unmodelled(std::pair<size_t, std::string_view> construct, std::string_view reason = "") const {
    return ArgumentError(fmt::format(
        "The pattern \"{}\" cannot take our word characters at {}, in \"{}\", {}.", expression_, construct.first,
        construct.second, reason.empty() ? "without being read otherwise" : fmt::format("for PCRE2: {}", reason)));
  }

  std::string_view expression_;
  std::set<Item> items_;
  std::string rewritten_;
  size_t copied_ = 0;
  std::vector<Replacement> replaced_;
  bool boundaries_ = false;  ///< Whether a word boundary was replaced.
};

/// Finds a character on which PCRE2's word characters and ours differ: a number that is no decimal digit ("²", "Ⅻ"), a
/// nonspacing mark, or a connector other than "_". Every other character is a word character of both or of neither, so
/// in a text that holds none of these PCRE2's own \w, \W, \b, \B, classes and word boundaries find what ours find.
/// It must cost little beside the search that it chooses for. PCRE2 tries it only where a character of its first class
/// starts, whose ranges are the blocks of the first bytes of those characters: it passes over ASCII and most letters,
/// the Han among them, a byte at a time without trying them. Where it tries and finds none, it skips at once past the
/// characters that follow and are none either.
constexpr std::string_view kWordsDiffer =
    R"([\x{80}-\x{BF}\x{300}-\x{37F}\x{480}-\x{4BF}\x{580}-\x{67F}\x{6C0}-\x{3FFF}\x{A000}-\x{AFFF})"
    R"(\x{F000}-\x{3FFFF}\x{C0000}-\x{FFFFF}])"
    R"((?:(?<=[\p{No}\p{Nl}\p{Mn}]|[^\P{Pc}_])|)"
    R"([\x00-\x7F\p{L}\p{Nd}\p{Mc}\p{Me}\p{Pd}\p{Ps}\p{Pe}\p{Pi}\p{Pf}\p{Po}\p{S}\p{Z}\p{C}]*+(*SKIP)(*FAIL)))";

/// Whether the expression spells anything that names PCRE2's word characters; if not, it needs no rewrite.
bool NamesWordCharacters(std::string_view expression) {
  for (const std::string_view name : {"\\w", "\\W", "\\b", "\\B", "[:word:]", "[:^word:]", "[[:<:]]", "[[:>:]]"}) {
    if (expression.find(name) != expression.npos) return true;
  }
  return false;
}

constexpr unsigned kValidOptions = kOptions & ~PCRE2_MATCH_INVALID_UTF;

/// The pattern compiled for stretches of well-formed text, which PCRE2 searches without checking them again. A
/// stretch searched as a text of its own takes its start for the text's, and for the search's, so where neither
/// starts there, "\A" and "\G" are made assertions that hold nowhere.
struct Codes {
  CodePointer Start{nullptr, pcre2_code_free};   ///< As it stands, for a stretch where the text starts.
  CodePointer InText{nullptr, pcre2_code_free};  ///< "\A" holds nowhere; none where the pattern names no "\A".
  CodePointer Later{nullptr, pcre2_code_free};   ///< Nor does "\G"; none where the pattern names no "\G".

  const pcre2_code* For(bool textStarts, bool searchStarts) const {
    if (!textStarts && !searchStarts && Later) return Later.get();
    if (!textStarts && InText) return InText.get();
    return Start.get();
  }
};

/// `text` with the "\A" or "\G" that PCRE2 reads at each of `places` made an assertion that holds nowhere.
std::string HoldingNowhere(std::string_view text, const std::set<size_t>& places) {
  std::string held;
  size_t copied = 0;
  for (const size_t at : places) {
    held.append(text.substr(copied, at - copied)).append("(?!)");
    copied = at + 2;
  }
  return held.append(text.substr(copied));
}

/// Whether PCRE2 tries `code` only at the text's start and after line breaks.
bool StartsLines(const pcre2_code* code) {
  uint32_t type = 0;
  return code && pcre2_pattern_info(code, PCRE2_INFO_FIRSTCODETYPE, &type) == 0 && type == 2;
}

/// Compiles `text`, the pattern `expression` as it is to be compiled, for each kind of stretch. Where "\A" and "\G"
/// stand is asked of PCRE2: an item that it reads as one starts with it, whatever it passes over after it and
/// whatever callout of the caller's comes before it.
Codes CompileCodes(std::string_view expression, const std::string& text) {
  const auto refused = [&](std::string_view why) {
    return ArgumentError(
        fmt::format("The pattern \"{}\" cannot be searched between malformed bytes: {}", expression, why));
  };
  Codes codes;
  codes.Start = Compile(text, kValidOptions).Compiled;
  if (!codes.Start)
    throw ArgumentError(fmt::format("The pattern \"{}\" cannot be compiled for well-formed texts", expression));
  std::optional<std::set<Item>> read;
  const auto items = [&]() -> const std::set<Item>& {
    if (read) return *read;
    auto told = ItemsOf(text);
    if (const Failure* failure = std::get_if<Failure>(&told))
      throw refused(fmt::format("where its items stand cannot be told: {}", Reason(failure->Error)));
    return read.emplace(std::move(std::get<std::set<Item>>(told)));
  };
  const auto holds = [&](std::initializer_list<std::string_view> names) {
    return std::ranges::any_of(items(), [&](const Item& item) {
      return std::ranges::any_of(
          names, [&](std::string_view name) { return text.compare(item.Start, name.size(), name) == 0; });
    });
  };
  // A pattern that starts with ".*" PCRE2 tries only at the text's start and after line breaks, as if it failed
  // wherever it failed at a line's start. Each stretch's start is tried as well, which only a verb that cuts
  // backtracking tells apart: "(*THEN)" and "(*COMMIT)", since PCRE2 tries every place for one with the others.
  if ((text.find("(*THEN") != text.npos || text.find("(*COMMIT") != text.npos) && StartsLines(codes.Start.get()) &&
      !StartsLines(Compile(text, kValidOptions | PCRE2_NO_DOTSTAR_ANCHOR).Compiled.get()) &&
      holds({"(*THEN", "(*COMMIT"}))
    throw refused(
        "it starts with \".*\", which is tried only where a line starts, and has a backtracking verb that "
        "would act otherwise where a stretch of well-formed text starts");
  if (text.find("\\A") == text.npos && text.find("\\G") == text.npos) return codes;
  std::set<size_t> textStarts, searchStarts;  // an item in a repeated group is told for each repeat
  for (const Item& item : items()) {
    if (text.compare(item.Start, 2, "\\A") == 0) textStarts.insert(item.Start);
    if (text.compare(item.Start, 2, "\\G") == 0) searchStarts.insert(item.Start);
  }
  const auto compile = [&](const std::set<size_t>& places) {
    Compilation compiled = Compile(HoldingNowhere(text, places), kValidOptions);
    if (!compiled.Compiled)
      throw refused(fmt::format("without \\A and \\G it cannot be compiled: {}", Reason(compiled.Error)));
    return std::move(compiled.Compiled);
  };
  if (!textStarts.empty()) codes.InText = compile(textStarts);
  if (!searchStarts.empty()) {
    searchStarts.insert(textStarts.begin(), textStarts.end());
    codes.Later = compile(searchStarts);
  }
  return codes;
}

/// The expression without the "(*NOTEMPTY_ATSTART)" among the settings that open it, if it has one. A stretch
/// searched as a text of its own would refuse an empty match at its start, where only the search's start refuses
/// one; so that is the match option PCRE2_NOTEMPTY_ATSTART, given only where the search starts. PCRE2 reads such
/// settings only at the pattern's start, one after another, and each "(*...)" there is asked of it: one is a setting
/// where another may follow it.
std::optional<std::string> WithoutNotEmptyAtStart(std::string_view expression) {
  constexpr std::string_view kSetting = "(*NOTEMPTY_ATSTART)";
  if (expression.find(kSetting) == expression.npos) return std::nullopt;
  std::string kept;
  bool found = false;
  size_t at = 0;
  while (expression.substr(at).starts_with("(*")) {
    if (expression.substr(at).starts_with(kSetting)) {
      found = true;
      at += kSetting.size();
      continue;
    }
    const size_t close = expression.find(')', at);
    if (close == expression.npos) break;
    const std::string_view setting = expression.substr(at, close + 1 - at);
    if (!Compile(fmt::format("{}{}", setting, kSetting), kOptions).Compiled) break;
    kept += setting;
    at = close + 1;
  }
  if (!found) return std::nullopt;
  return kept.append(expression.substr(at));
}

}  // namespace

struct Pattern::Compiled {
  Codes Ours;
  /// Where ours are compiled from a rewrite, the expression as it stands, with PCRE2's word characters, and the search
  /// that tells the stretches that it serves (`kWordsDiffer`).
  std::optional<Codes> Theirs;
  CodePointer WordsDiffer{nullptr, pcre2_code_free};
  /// Whether the pattern opens with "(*NOTEMPTY_ATSTART)", which the codes lack.
  bool NotEmptyAtStart = false;

  /// The codes that serve a well-formed stretch searched as a text of its own, using `data` for the search that tells:
  /// PCRE2's own where the stretch holds no character on which its word characters and ours differ, else ours, which
  /// are right for every text.
  const Codes& Serving(std::string_view stretch, pcre2_match_data* data) const {
    if (!Theirs) return Ours;
    const int found =
        pcre2_match(WordsDiffer.get(), Units(stretch), stretch.size(), 0, PCRE2_NO_UTF_CHECK, data, nullptr);
    return found == PCRE2_ERROR_NOMATCH ? *Theirs : Ours;
  }
};

namespace {

/// The room to make for the matches of a search that has found `found` of them in the first `searched` bytes of a
/// text of `size` bytes, when the room made so far is full: as many as the whole text holds at the same rate, and an
/// eighth more. A list that only doubles is copied again and again over a long text, each time into memory that has
/// not been touched yet, and that made a search of 10 MB take 11 to 12 times as long as one of 1 MB. It is at
/// least twice the matches found, as when doubling, and at most 8 times, so that matches that thin out after the
/// text's start leave no great room unused.
size_t Foreseen(size_t found, size_t searched, size_t size) {
  constexpr size_t kFirst = 4, kMost = 8;
  if (found == 0) return kFirst;
  const double rate = static_cast<double>(found) / static_cast<double>(std::max<size_t>(searched, 1));
  const double foreseen = rate * static_cast<double>(size) * 1.125;
  return static_cast<size_t>(
      std::clamp(foreseen, 2.0 * static_cast<double>(found), static_cast<double>(kMost * found)));
}

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

/// A stretch of well-formed text, which PCRE2 searches as a text of its own. In bytes.
struct Stretch {
  size_t Start = 0;
  size_t End = 0;
};

/// Where the first malformed sequence from `at` on starts, where PCRE2 finds it too, or the text's end. A sequence is
/// well-formed in its shortest form, outside the surrogates and up to U+10FFFF.
size_t MalformedFrom(std::string_view text, size_t at) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  while (at < text.size()) {
    // ASCII goes eight bytes at a time.
    if (uint64_t eight = 0; text.size() - at >= sizeof eight) {
      std::memcpy(&eight, bytes + at, sizeof eight);
      if ((eight & 0x8080'8080'8080'8080) == 0) {
        at += sizeof eight;
        continue;
      }
    }
    const unsigned lead = bytes[at];
    if (lead < 0x80) {
      ++at;
      continue;
    }
    // Its length, and the range of its second byte.
    size_t length = 2;
    unsigned low = 0x80, high = 0xBF;
    if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      low = lead == 0xE0 ? 0xA0 : low;
      high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      low = lead == 0xF0 ? 0x90 : low;
      high = lead == 0xF4 ? 0x8F : high;
    } else if (lead < 0xC2 || lead > 0xDF) {
      return at;
    }
    if (text.size() - at < length || bytes[at + 1] < low || bytes[at + 1] > high ||
        !std::all_of(text.begin() + at + 2, text.begin() + at + length, IsContinuation))
      return at;
    at += length;
  }
  return text.size();
}

/// The stretch that follows the one that ends at `end`, before a malformed sequence, as PCRE2 has it with
/// PCRE2_MATCH_INVALID_UTF: after the sequence and the continuation bytes that follow it, where that is not empty.
/// None where the text ends first.
std::optional<Stretch> StretchAfter(std::string_view text, size_t end) {
  for (size_t start = end; start < text.size();) {
    for (++start; start < text.size() && IsContinuation(text[start]);) ++start;
    if (start == text.size()) break;
    if (const size_t next = MalformedFrom(text, start); next > start) return Stretch{start, next};
  }
  return std::nullopt;
}

}  // namespace

/// A text checked for a whole search, stretch by stretch as the search reaches them, and what PCRE2 searches in it.
struct Pattern::Subject {
  Subject(const Compiled& compiled, std::string_view text)
      : Text(text),
        Current{0, MalformedFrom(text, 0)},
        WellFormed(Current.End == text.size()),
        NotEmptyAtStart(compiled.NotEmptyAtStart),
        compiled_(compiled) {
    // Each stretch is searched as a well-formed text of its own, which starts and ends no line where the text does
    // not. A pattern that starts with ".*" is then tried only at the starts of its lines and its own start, as
    // PCRE2 tries it, and still found after a malformed sequence. So what serves a stretch is chosen by what it
    // holds alone. Our word characters add no group, so both codes fill the same match data.
    Data.reset(pcre2_match_data_create_from_pattern(compiled.Ours.Start.get(), nullptr));
    if (!Data) throw std::bad_alloc();
    if (compiled.Theirs) {
      told_.reset(pcre2_match_data_create(1, nullptr));
      if (!told_) throw std::bad_alloc();
    }
    Choose();
  }

  /// The stretch after the current one, found once it is asked for.
  const std::optional<Stretch>& Next() {
    if (!NextKnown) NextStretch = StretchAfter(Text, Current.End), NextKnown = true;
    return NextStretch;
  }

  /// Makes the next stretch the current one; there is one.
  void MoveOn() {
    Current = *Next();
    NextKnown = false;
    Choose();
  }

  std::string_view Text;
  /// The last stretch that the search has reached; no search starts before it.
  Stretch Current;
  bool WellFormed;
  /// The compiled pattern that serves the current stretch, and any empty one.
  const Tavimor::Codes* Codes = nullptr;
  bool NotEmptyAtStart;
  std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> Data{nullptr, pcre2_match_data_free};

 private:
  void Choose() { Codes = &compiled_.Serving(Text.substr(Current.Start, Current.End - Current.Start), told_.get()); }

  const Compiled& compiled_;
  std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> told_{nullptr, pcre2_match_data_free};
  std::optional<Stretch> NextStretch;
  bool NextKnown = false;
};

Pattern::Pattern(std::string_view expression) {
  Compilation compiled = Compile(expression, kOptions);
  if (!compiled.Compiled) {
    throw ArgumentError(
        fmt::format("The pattern \"{}\" is malformed at {}: {}", expression, compiled.Offset, Reason(compiled.Error)));
  }
  std::string compiledText(expression);
  if (NamesWordCharacters(expression)) {
    const Rewrite rewrite(expression);
    rewrite.Check();
    compiledText = rewrite.Text();
    compiled = Compile(compiledText, kOptions);
    if (!compiled.Compiled) {
      throw ArgumentError(
          fmt::format("The pattern \"{}\" cannot take our word characters: {}", expression, Reason(compiled.Error)));
    }
  }
  auto own = std::make_shared<Compiled>();
  const bool rewritten = compiledText != expression;
  if (std::optional<std::string> without = WithoutNotEmptyAtStart(compiledText)) {
    compiledText = std::move(*without);
    own->NotEmptyAtStart = true;
  }
  own->Ours = CompileCodes(expression, compiledText);
  if (rewritten) {
    // The settings that open a pattern are left as they stand by the rewrite.
    std::string asItStands(expression);
    if (std::optional<std::string> without = WithoutNotEmptyAtStart(asItStands)) asItStands = std::move(*without);
    own->Theirs = CompileCodes(expression, asItStands);
    own->WordsDiffer = Compile(kWordsDiffer, kValidOptions).Compiled;
    if (!own->WordsDiffer) throw std::bad_alloc();
  }
  compiled_ = std::move(own);
}

bool Pattern::MatchesWhole(std::string_view text) const {
  // No match crosses a malformed sequence.
  Subject subject(*compiled_, text);
  if (!subject.WellFormed) return false;
  // Where "\K" moves the match's start, its end still tells.
  Match match;
  return Search(subject, 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED, match) && match.End() == text.size();
}

std::optional<Pattern::Match> Pattern::Find(std::string_view text) const {
  Subject subject(*compiled_, text);
  Match match;
  if (!Search(subject, 0, 0, match)) return std::nullopt;
  return match;
}

std::vector<Pattern::Match> Pattern::FindAll(std::string_view text) const {
  Subject subject(*compiled_, text);
  std::vector<Match> matches;
  Match match;
  for (unsigned options = 0; Search(subject, matches.empty() ? 0 : matches.back().End(), options, match);) {
    options = match.Text().empty() ? PCRE2_NOTEMPTY_ATSTART : 0;
    if (matches.size() == matches.capacity())
      matches.reserve(Foreseen(matches.size(), matches.empty() ? 0 : matches.back().End(), text.size()));
    matches.push_back(std::move(match));
  }
  // Where they thinned out after the start of the text, the room foreseen for them is given back.
  if (matches.capacity() > std::max<size_t>(2 * matches.size(), 64)) matches.shrink_to_fit();
  return matches;
}

std::string Pattern::ReplaceAll(std::string_view text, std::string_view replacement) const {
  Subject subject(*compiled_, text);
  std::string result;
  result.reserve(text.size());
  size_t copied = 0;
  Match match;
  for (unsigned options = 0; Search(subject, copied, options, match);) {
    result.append(text.substr(copied, match.Offset - copied)).append(replacement);
    copied = match.End();
    options = match.Text().empty() ? PCRE2_NOTEMPTY_ATSTART : 0;
  }
  return result.append(text.substr(copied));
}

bool Pattern::Search(Subject& subject, size_t start, unsigned options, Match& match) const {
  const std::string_view whole = subject.Text;
  if (subject.NotEmptyAtStart) options |= PCRE2_NOTEMPTY_ATSTART;
  // From the stretch that the search starts in, or at whose end it starts, on to the next where nothing is found. A
  // search never starts before the last one's stretch.
  while (start > subject.Current.End && subject.Next() && subject.Next()->Start <= start) subject.MoveOn();
  Stretch stretch = subject.Current;
  // As PCRE2 does, a search that starts in malformed bytes passes over continuation bytes there, to the stretch that
  // starts after them, or where a malformed sequence or the text's end comes first, to the empty stretch there.
  bool searchStarts = true;
  if (start > stretch.End || (start == stretch.End && start < whole.size() && IsContinuation(whole[start]))) {
    const size_t asked = start;
    while (start < whole.size() && IsContinuation(whole[start])) ++start;
    if (subject.Next() && subject.Next()->Start == start) {
      subject.MoveOn();
      stretch = subject.Current;
    } else {
      stretch = {start, start};
    }
    if (start > asked) options &= ~PCRE2_NOTEMPTY_ATSTART, searchStarts = false;
  }
  for (;;) {
    const std::string_view text = whole.substr(stretch.Start, stretch.End - stretch.Start);
    const unsigned edges = (stretch.Start > 0 ? PCRE2_NOTBOL : 0) | (stretch.End < whole.size() ? PCRE2_NOTEOL : 0);
    const int found = pcre2_match(subject.Codes->For(stretch.Start == 0, searchStarts), Units(text), text.size(),
                                  std::max(start, stretch.Start) - stretch.Start, options | edges | PCRE2_NO_UTF_CHECK,
                                  subject.Data.get(), nullptr);
    if (found >= 0) {
      const size_t* bounds = pcre2_get_ovector_pointer(subject.Data.get());
      // "\K" in a look-ahead may put the start after the end.
      if (bounds[1] < bounds[0])
        throw FormatError("The text cannot be searched: a match of the pattern in it ends before it starts");
      match.Offset = stretch.Start + bounds[0];
      match.Groups.assign(pcre2_get_ovector_count(subject.Data.get()), {});
      for (int group = 0; group < found; ++group, bounds += 2) {
        if (bounds[0] != PCRE2_UNSET) match.Groups[group] = text.substr(bounds[0], bounds[1] - bounds[0]);
      }
      return true;
    }
    if (found != PCRE2_ERROR_NOMATCH) throw FormatError("The text cannot be searched: " + Reason(found));
    if (!subject.Next()) return false;
    subject.MoveOn();
    stretch = subject.Current;
    // What may not be empty at the search's start may be empty at a later stretch's.
    options &= ~PCRE2_NOTEMPTY_ATSTART;
    searchStarts = false;
  }
}

}  // namespace Tavimor
