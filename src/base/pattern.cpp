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
  struct Found {
    const std::vector<size_t>& ByteAt;
    std::vector<Callout> Callouts;

    // The callout at the end may tell the length of an option setting before it, as in "\w(?i)(?x)", and so reach
    // beyond the end.
    size_t Byte(size_t character) const {
      return character < ByteAt.size() ? ByteAt[character] : ByteAt.back() + character - (ByteAt.size() - 1);
    }
  } found{.ByteAt = byteAt, .Callouts = {}};
  pcre2_callout_enumerate_32(
      code.get(),
      [](pcre2_callout_enumerate_block_32* callout, void* context) {
        auto& found = *static_cast<Found*>(context);
        const size_t at = found.Byte(callout->pattern_position);
        found.Callouts.push_back(
            {.Number = callout->callout_number,
             .Position = at,
             .NextItemLength = found.Byte(callout->pattern_position + callout->next_item_length) - at,
             .StringOffset =
                 callout->callout_string ? std::optional(found.Byte(callout->callout_string_offset)) : std::nullopt});
        return 0;
      },
      &found);
  return std::move(found.Callouts);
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
      } else if (text.starts_with("\\B")) {
        Replace(item, 2, fmt::format("(?!(?<={0})(?!{0})|(?<!{0})(?={0}))", kWord));
      } else if (text.starts_with("[[:<:]]") || text.starts_with("[[:>:]]")) {
        // PCRE2 reads them as "\b(?=\w)" and "\b(?<=\w)", so that a quantifier after one takes its last assertion.
        Replace(item, 7, fmt::format("{}(?{}{})", boundary, text[3] == '<' ? "=" : "<=", kWord));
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

}  // namespace

struct Pattern::Compiled {
  /// The compiles that serve `text`, which is `wellFormed` or not: these, or for an expression that names word
  /// characters, PCRE2's own where the text holds no character on which the two differ.
  const Compiled& Serving(std::string_view text, bool wellFormed) const;

  /// Compiled for text that is known to be well-formed, which PCRE2 searches without checking it again.
  CodePointer Valid{nullptr, pcre2_code_free};
  /// For one that names "\\A" or "\\G", the same with a callout before each item, so that a stretch of a malformed
  /// text may refuse them where the text or the search does not start; and the text compiled, which they read.
  CodePointer Edges{nullptr, pcre2_code_free};
  std::string Text;
  /// For one that names them but cannot have the callouts, the same compiled for a malformed text searched whole,
  /// whose whole rest PCRE2 checks at each search.
  CodePointer Whole{nullptr, pcre2_code_free};
  /// Where the above are compiled with our word characters: the same compiled from the expression as it stands, with
  /// PCRE2's, and the search that tells the texts that they serve (`kWordsDiffer`), for well-formed texts, which it
  /// need not check again, and for malformed ones.
  std::unique_ptr<const Compiled> OwnWords;
  CodePointer WordsDiffer{nullptr, pcre2_code_free};
  CodePointer WordsDifferAmidMalformed{nullptr, pcre2_code_free};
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

/// The stretches that PCRE2 searches in a text with malformed sequences, a pattern compiled with
/// PCRE2_MATCH_INVALID_UTF being matched in each on its own: the first from the text's start, empty where the text
/// opens with a malformed sequence; then one after each malformed sequence and the continuation bytes that follow
/// it, where that is not empty.
std::vector<Stretch> StretchesOf(std::string_view text) {
  std::vector<Stretch> stretches;
  for (size_t start = 0; start < text.size() || stretches.empty();) {
    const size_t end = MalformedFrom(text, start);
    if (end > start || stretches.empty()) stretches.push_back({start, end});
    for (start = end + 1; start < text.size() && IsContinuation(text[start]);) ++start;
  }
  return stretches;
}

/// Whether the expression may name the text's start or the search's, which a stretch searched as a text of its own
/// would take for its own start: "\A", "\G", "(*NOTEMPTY_ATSTART)". Spelt anywhere, even where it is quoted.
bool NamesTheSearchStart(std::string_view expression) {
  return std::ranges::any_of(std::initializer_list<std::string_view>{"\\A", "\\G", "NOTEMPTY_ATSTART"},
                             [&](std::string_view name) { return expression.find(name) != expression.npos; });
}

/// Where a stretch is searched, whether the text and the search start at its start.
struct StretchStarts {
  std::string_view Expression;  ///< As compiled with automatic callouts.
  bool Text = true;
  bool Search = true;
};

/// Fails "\A" and "\G" where a stretch starts but the text or the search does not; PCRE2 tells of every item before
/// it is matched, even in a look-behind.
int RefuseStarts(pcre2_callout_block* callout, void* context) {
  const auto& starts = *static_cast<const StretchStarts*>(context);
  if (callout->callout_number != 255 || callout->next_item_length != 2) return 0;
  const std::string_view item = starts.Expression.substr(callout->pattern_position, 2);
  return (item == "\\A" && !starts.Text) || (item == "\\G" && !starts.Search) ? 1 : 0;
}

}  // namespace

/// A text checked once for a whole search, and what PCRE2 searches in it.
struct Pattern::Subject {
  Subject(const Compiled& given, std::string_view text)
      : Text(text), Stretches(StretchesOf(text)), WellFormed(Stretches.size() == 1 && Stretches[0].End == text.size()) {
    const Compiled& compiled = given.Serving(text, WellFormed);
    // Each stretch is searched as a well-formed text of its own, which starts and ends no line where the text does
    // not. A pattern that starts with ".*" is then tried only at the starts of its lines and its own start, as
    // PCRE2 tries it, and still found after a malformed sequence. But the stretch would start the text for "\A" and
    // the search for "\G", which callouts refuse there; and for "(*NOTEMPTY_ATSTART)", or where the pattern is too
    // large for callouts, a malformed text is left to PCRE2 whole, which then checks all the rest of it at each
    // search.
    Code = compiled.Valid.get();
    if (!WellFormed && compiled.Edges) {
      Code = compiled.Edges.get();
      Starts.Expression = compiled.Text;
      Context.reset(pcre2_match_context_create(nullptr));
      if (!Context) throw std::bad_alloc();
      pcre2_set_callout(Context.get(), RefuseStarts, &Starts);
    } else if (!WellFormed && compiled.Whole) {
      Code = compiled.Whole.get();
      Options = 0;
      Stretches = {{0, text.size()}};
    }
    Data.reset(pcre2_match_data_create_from_pattern(Code, nullptr));
    if (!Data) throw std::bad_alloc();
  }

  std::string_view Text;
  std::vector<Stretch> Stretches;
  bool WellFormed;
  const pcre2_code* Code = nullptr;
  unsigned Options = PCRE2_NO_UTF_CHECK;
  std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> Data{nullptr, pcre2_match_data_free};
  StretchStarts Starts;
  std::unique_ptr<pcre2_match_context, void (*)(pcre2_match_context*)> Context{nullptr, pcre2_match_context_free};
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
  // Both texts, the rewrite and the expression as it stands, are compiled for every road alike.
  const auto compile = [&](std::string text) {
    auto own = std::make_unique<Compiled>();
    own->Valid = Compile(text, kOptions & ~PCRE2_MATCH_INVALID_UTF).Compiled;
    if (!own->Valid)
      throw ArgumentError(fmt::format("The pattern \"{}\" cannot be compiled for well-formed texts", expression));
    if (NamesTheSearchStart(expression)) {
      // The 8-bit library tells a callout's place in the pattern modulo 64 K.
      if (text.find("NOTEMPTY_ATSTART") == text.npos && text.size() <= 0xFFFF)
        own->Edges = Compile(text, (kOptions & ~PCRE2_MATCH_INVALID_UTF) | PCRE2_AUTO_CALLOUT).Compiled;
      if (own->Edges) {
        own->Text = std::move(text);
      } else {
        // Searched whole, a malformed text hides what follows its first malformed sequence from a pattern that
        // starts with ".*", which PCRE2 tries only at the text's start and at line starts.
        own->Whole = Compile(text, kOptions | PCRE2_NO_DOTSTAR_ANCHOR).Compiled;
        if (!own->Whole) own->Whole = Compile(text, kOptions).Compiled;
      }
    }
    return own;
  };
  std::shared_ptr<Compiled> own = compile(compiledText);
  if (compiledText != expression) {
    own->OwnWords = compile(std::string(expression));
    own->WordsDiffer = Compile(kWordsDiffer, kOptions & ~PCRE2_MATCH_INVALID_UTF).Compiled;
    own->WordsDifferAmidMalformed = Compile(kWordsDiffer, kOptions).Compiled;
    if (!own->WordsDiffer || !own->WordsDifferAmidMalformed) throw std::bad_alloc();
  }
  compiled_ = std::move(own);
}

const Pattern::Compiled& Pattern::Compiled::Serving(std::string_view text, bool wellFormed) const {
  if (!OwnWords) return *this;
  // One search of the whole text, which PCRE2 makes through the well-formed stretches of a malformed one, in a single
  // pass. Where it fails, ours serve, which are right for every text.
  const std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> data(pcre2_match_data_create(1, nullptr),
                                                                            pcre2_match_data_free);
  if (!data) throw std::bad_alloc();
  const int found =
      wellFormed ? pcre2_match(WordsDiffer.get(), Units(text), text.size(), 0, PCRE2_NO_UTF_CHECK, data.get(), nullptr)
                 : pcre2_match(WordsDifferAmidMalformed.get(), Units(text), text.size(), 0, 0, data.get(), nullptr);
  return found == PCRE2_ERROR_NOMATCH ? *OwnWords : *this;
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
  // From the stretch that the search starts in, or at whose end it starts, on to the next where nothing is found.
  auto next = std::ranges::upper_bound(subject.Stretches, start, {}, &Stretch::Start);
  Stretch stretch = next[-1];
  // As PCRE2 does, a search that starts in malformed bytes passes over continuation bytes there, to the stretch that
  // starts after them, or where a malformed sequence or the text's end comes first, to the empty stretch there.
  subject.Starts.Search = true;
  if (start > stretch.End || (start == stretch.End && start < whole.size() && IsContinuation(whole[start]))) {
    const size_t asked = start;
    while (start < whole.size() && IsContinuation(whole[start])) ++start;
    stretch = next != subject.Stretches.end() && next->Start == start ? *next++ : Stretch{start, start};
    if (start > asked) options &= ~PCRE2_NOTEMPTY_ATSTART, subject.Starts.Search = false;
  }
  for (;;) {
    subject.Starts.Text = stretch.Start == 0;
    const std::string_view text = whole.substr(stretch.Start, stretch.End - stretch.Start);
    const unsigned edges = (stretch.Start > 0 ? PCRE2_NOTBOL : 0) | (stretch.End < whole.size() ? PCRE2_NOTEOL : 0);
    const int found =
        pcre2_match(subject.Code, Units(text), text.size(), std::max(start, stretch.Start) - stretch.Start,
                    options | edges | subject.Options, subject.Data.get(), subject.Context.get());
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
    if (next == subject.Stretches.end()) return false;
    stretch = *next++;
    // What may not be empty at the search's start may be empty at a later stretch's.
    options &= ~PCRE2_NOTEMPTY_ATSTART;
    subject.Starts.Search = false;
  }
}

}  // namespace Tavimor
