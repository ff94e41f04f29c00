#include "base/text.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include <gmock/gmock.h>
#include <sys/mman.h>
#include <unistd.h>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "base/encoding.h"
#include "base/error.h"
#include "base/format.h"
#include "base/numbers.h"
#include "base/pattern.h"
#include "base/url.h"
#include "support/rows.h"

namespace Tavimor {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using Testing::Rows;
using testing::ThrowsMessage;
using TextRows = Rows<std::string, std::string>;

TEST(Text, SurvivesTheWayThroughUtf16) {
  const std::string text = "a\0é中😀\U0010FFFF"s;
  EXPECT_TRUE(ToUtf16(text) == u"a\0é中😀\U0010FFFF"s);
  EXPECT_EQ(ToUtf8(ToUtf16(text)), text);
  EXPECT_EQ(ToUtf8(std::u16string{0xDC00, 0xD83D, u'a', 0xD83D}), "��a�");
  EXPECT_TRUE(ToCodePoints("a中😀") == U"a中😀");
}

TEST(Text, IsMeasuredAndCutInUtf16UnitsWithoutSplittingACharacter) {
  EXPECT_EQ(Utf16Length("a中😀"), 4u);
  for (auto [units, prefix] : Rows<size_t, std::string>{{0, ""}, {2, "a中"}, {3, "a中"}, {4, "a中😀"}, {9, "a中😀b"}})
    EXPECT_EQ(Utf16Prefix("a中😀b", units), prefix) << units;
}

TEST(Text, ReplacesMalformedSequencesAndKeepsTheirNeighbours) {
  for (auto [bytes, text] : TextRows{{"中\xE4\xB8", "中�"},
                                     {"\xE4\xB8z", "�z"},
                                     {"\xC0\xAF", "��"},
                                     {"\xE0\x80\xAF", "���"},
                                     {"\xED\xA0\x80", "���"},
                                     {"\xF4\x90\x80\x80", "����"},
                                     {"\x80中\xFF", "�中�"}})
    EXPECT_EQ(ReplaceInvalidUtf8(bytes), text) << ToHex(bytes);
}

TEST(Text, IsDecodedByItsByteOrderMark) {
  for (const std::string& bytes : {"z中"s, "\xEF\xBB\xBFz中"s, "\xFF\xFEz\0\x2D\x4E"s, "\xFE\xFF\0z\x4E\x2D"s})
    EXPECT_EQ(DecodeText(bytes), "z中") << ToHex(bytes);
  EXPECT_EQ(DecodeText("\xFF\xFEz"), "�");
}

TEST(Text, TrimsUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(Trim("\u3000\t a b\u00A0\u2028\r\n"), "a b");
  EXPECT_EQ(Trim("à"), "à");  // its last byte is that of U+00A0
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank("\u2003\u0085"));
  EXPECT_FALSE(IsBlank("\u200B"));
}

TEST(Text, ChangesCaseInEveryScriptButComparesIdentifiersAsAscii) {
  EXPECT_EQ(ToLower("ÄI Я中"), "äi я中");
  EXPECT_EQ(ToUpper("äi я中"), "ÄI Я中");
  EXPECT_TRUE(EqualsIgnoreCase("Content-Type", "content-TYPE"));
  EXPECT_FALSE(EqualsIgnoreCase("[", "{"));
  EXPECT_FALSE(StartsWithIgnoreCase("ab", "ABC"));
}

TEST(Text, SplitsJoinsAndReplacesAroundEmptyPieces) {
  EXPECT_THAT(Split(", a, , ", ", "), ElementsAre("", "a", "", ""));
  EXPECT_THAT(Split("", ","), ElementsAre(""));
  EXPECT_EQ(Join({"", "a", ""}, "/"), "/a/");
  EXPECT_EQ(ReplaceAll("aaa", "aa", "aaa"), "aaaa");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

TEST(Numbers, AreParsedWholeOrNotAtAll) {
  EXPECT_EQ(ParseInteger(" +007\n"), 7);
  EXPECT_EQ(ParseInteger<int64_t>("-9223372036854775808"), INT64_MIN);
  for (const char* text : {"", "+", "+-1", "++1", "+ 1", "1 2", "1.0", "1e3", "0x10", "2147483648", "１"})
    EXPECT_EQ(ParseInteger(text), std::nullopt) << text;
  EXPECT_EQ(ParseInteger<uint32_t>("-1"), std::nullopt);

  EXPECT_EQ(ParseDouble(" +1.5e2 "), 150);
  for (const char* text : {"", "1,5", "1.5f", "nan", "inf", "1e39"}) EXPECT_EQ(ParseFloat(text), std::nullopt) << text;

  EXPECT_EQ(ParseBool(" fALSE "), false);
  EXPECT_EQ(ParseBool("1"), std::nullopt);
}

TEST(Numbers, PrintInTheirShortestForm) {
  for (auto [value, text] : Rows<double, std::string>{
           {6, "6"}, {-0.1, "-0.1"}, {1e5, "100000"}, {1e-4, "0.0001"}, {1e-5, "1E-05"}, {1e15, "1E+15"}, {NAN, "NaN"}})
    EXPECT_EQ(NumberText(value), text);
  EXPECT_EQ(NumberText(0.1f), "0.1");
}

TEST(Format, FillsPlaceholdersOnceAndInAnyOrder) {
  EXPECT_EQ(Format("{1}{0}{1} {{{2}}} {3} {4}", "{1}", "中"s, true, INT64_MAX, 0.1f, "unused"),
            "中{1}中 {True} 9223372036854775807 0.1");
  EXPECT_EQ(Format("[{0,3}|{0,-3}|{1,1}|{0:F2}]", "中", 42), "[  中|中  |42|中]");
}

TEST(Format, RoundsHalvesAwayFromZero) {
  for (auto [format, value, text] : Rows<std::string, double, std::string>{{"{0:F2}", 1.125, "1.13"},
                                                                           {"{0:F}", 1.5, "1.50"},
                                                                           {"{0:0}", 2.5, "3"},
                                                                           {"{0:0}", -0.4, "0"},
                                                                           {"{0:00.0}", -1.25, "-01.3"},
                                                                           {"{0:D3}", 7, "007"}})
    EXPECT_EQ(Format(format, value), text) << format;
}

TEST(Format, RefusesABrokenTranslation) {
  for (const char* format : {"{", "}", "{0", "a}b", "{}", "{1}", "{-1}", "{name}", "{0,x}", "{0,999999999}", "{0:Q}"})
    EXPECT_THROW(Format(format, 1), FormatError) << format;
}

TEST(Base64, MatchesTheStandardInBothDirections) {
  for (auto [bytes, text] :
       TextRows{{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\0\xFB\xFF"s, "APv/"}}) {
    EXPECT_EQ(ToBase64(bytes), text);
    EXPECT_EQ(FromBase64(text), bytes);
  }
  EXPECT_EQ(FromBase64(" Zm9v\r\nYg= =\n"), "foob");
  for (const char* text : {"Zg", "Zg=", "Z===", "====", "Zg==Zg==", "Z=g=", "AP-_", "中a"})
    EXPECT_THROW(FromBase64(text), FormatError) << text;
}

TEST(Hex, ReadsOnlyWholePairs) {
  EXPECT_EQ(FromHex("00aBff"), "\0\xAB\xFF"s);
  for (const char* text : {"a", "0g", "-1", " 1"}) EXPECT_EQ(FromHex(text), std::nullopt) << text;
}

TEST(Url, IsTakenApartAndPutTogether) {
  const Url url = Url::Parse("HTTPS://Api.Example.test:8443/A/b%20c?x=/1?#top?").value();
  EXPECT_EQ(url, (Url{"https", "api.example.test", 8443, "/A/b%20c", "x=/1?", "top?"}));
  EXPECT_EQ(url.ToString(), "https://api.example.test:8443/A/b%20c?x=/1?#top?");
  EXPECT_EQ(Url::Parse("http://a.test?q").value().PathAndQuery(), "/?q");
}

TEST(Url, HasTheOriginThatABrowserWouldSee) {
  for (auto [text, origin] : TextRows{{"https://a.test:443/x", "https://a.test"},
                                      {"http://a.test:443", "http://a.test:443"},
                                      {"https://a.test#@b.test/", "https://a.test"},
                                      {"https://a.test/@b.test:1", "https://a.test"},
                                      {"http://[::1]", "http://[::1]"},
                                      {"http://[::1]:81/", "http://[::1]:81"},
                                      {"file:///tmp/a", "file://"}})
    EXPECT_EQ(Url::Parse(text).value().Origin(), origin);
}

TEST(Url, RefusesWhatIsRelativeMalformedOrMisleading) {
  for (const char* text : {"", "/a", "a.test/x", "://a", "/go?to=https://a.test", "https://", "https:///a.test",
                           "https://a.test:", "https://a.test:65536", "https://a.test:+1", "https://a.test@b.test",
                           "https://a.test:1@b.test", "https://b.test\\.a.test", "https://a%2Etest", "https://a b",
                           "https://[::1", "https://[a.test]", "https://a.test/\r\nX: 1"})
    EXPECT_EQ(Url::Parse(text), std::nullopt) << text;
}

TEST(PercentEncoding, LeavesOnlyUnreservedCharacters) {
  EXPECT_EQ(PercentEncode("aZ9-._~ +/&=%中\0"s), "aZ9-._~%20%2B%2F%26%3D%25%E4%B8%AD%00");
  EXPECT_EQ(PercentDecode("%e4%B8%AD+%2541%zz%4"), "中+%41%zz%4");
}

TEST(Pattern, MatchesWholeTextsByCharacter) {
  const Pattern word(R"(^\w{2}$)");
  EXPECT_TRUE(word.MatchesWhole("中文"));
  for (const char* text : {"", "中", "ab\n", "ab\xFF", "\xFFxy"}) EXPECT_FALSE(word.MatchesWhole(text)) << text;
  EXPECT_TRUE(Pattern("a|ab").MatchesWhole("ab"));
  EXPECT_TRUE(Pattern(R"(a\Kb)").MatchesWhole("ab"));
  EXPECT_THROW(Pattern("(a"), ArgumentError);
}

TEST(Pattern, TakesLettersDecimalDigitsMarksAndConnectorsAsWordCharacters) {
  for (const auto& [expression, text, matches] :
       Rows<std::string, std::string, bool>{{R"(\w+)", "e\u0301_a\u203Fb\uFE4F٣中", true},
                                            {R"(\w)", "²", false},
                                            {R"(\w)", "①", false},
                                            {R"(\w)", "Ⅻ", false},
                                            {R"(\W)", "²", true},
                                            {R"(\W)", "\u0301", false},
                                            {R"([\w.]+)", "a\u0301.b", true},
                                            {R"([\w.]+)", "a²", false},
                                            {R"([^\w]+)", "² -", true},
                                            {R"([^\w])", "\u203F", false},
                                            {R"([\W.]+)", "².", true},
                                            {R"([\W.])", "a", false},
                                            {R"([^\W.])", "a", true},
                                            {R"([^\W.])", ".", false},
                                            {R"([^\W.])", "²", false},
                                            {R"([]\w]+)", "]a", true},
                                            {R"([\W^])", "|", true},
                                            {R"([\W^]+)", "^^", true},
                                            {R"([^\W^])", "a", true},
                                            {R"([^^\W])", "^", false},
                                            {R"((?#[)\w)", "²", false},
                                            {R"([[:word:]]+)", "a\u0301", true},
                                            {R"([[:^word:]])", "²", true},
                                            {R"(a\b.)", "a²", true},
                                            {R"(a\b.)", "a\u0301", false},
                                            {R"(a\B.)", "a\u0301", true},
                                            {R"(\Q\w\E)", "\\w", true},
                                            {R"([\Q\w\E]+)", "\\w", true},
                                            {R"([\Q\w\E])", "a", false},
                                            {R"(\\w)", "\\w", true},
                                            // \w and \W in classes that PCRE2 reads in ways of its own
                                            {R"([a:\w:])", "²", false},
                                            {R"([a:\w:])", "é", true},
                                            {R"([_.\w.]+)", "①", false},
                                            {R"([_.\w.]+)", "é.\u203F", true},
                                            {R"([a=\w=])", "²", false},
                                            {R"([\E]\w]+)", "]\u0301]", true},
                                            {R"([\Q\E]\w]+)", "]\u0301]", true},
                                            {R"([\Q\E]\w])", "²", false},
                                            {R"([:[:word:]:]+)", "é:\u203F", true},
                                            {R"([:[:word:]:])", "²", false},
                                            {R"(a[[:^word:]:]b)", "a²b", true},
                                            {R"(\w(?i)(?x))", "é", true},
                                            {R"([\c\w]+)", "w\x1C", true},
                                            {R"([\c\w])", "é", false},
                                            {R"([\W\E-a])", "²", true},
                                            {R"([\W\E-a])", "b", false},
                                            {R"((?xx)[ ^\W]+)", "é\u0301", true},
                                            {R"((?xx)[ ^\W])", "²", false},
                                            {R"([^\W\d])", "٣", false},
                                            {R"([^\W\d])", "\u203F", true},
                                            {R"(.[[:<:]]a)", "²a", true},
                                            {R"(a[[:>:]].)", "a²", true},
                                            {R"(a[[:>:]].)", "a\u0301", false},
                                            {R"((?x)\Q[\E # [\W]
                                                \w+)",
                                             "[\u0301a", true},
                                            // what only looks like a callout: a "(?C" after "\" or "\c"
                                            {"(?x)(\\(?C)\\w(\n)", "C²", false},
                                            {"(?x)(\\(?C)\\w(\n)", "(Cé", true},
                                            {R"((?x)(\c(?C1)\w)", "hC1é", true},
                                            {R"((?x)(\c(?C1)\w)", "C1²", false}}) {
    EXPECT_EQ(Pattern(expression).MatchesWhole(text), matches) << expression << " " << text;
  }
  // A refusal says where, in the caller's terms: where PCRE2 refuses the pattern itself, and where a class might
  // be read otherwise once it holds our word characters (here the look-behind would grow too long to tell).
  EXPECT_THAT([] { Pattern(R"([\w)"); }, ThrowsMessage<ArgumentError>(HasSubstr(R"("[\w" is malformed at 3:)")));
  EXPECT_THAT([] { Pattern(R"((?<=a{65530}\Q[\E\w))"); },
              ThrowsMessage<ArgumentError>(HasSubstr(R"(cannot take our word characters at 14, in "[\E",)")));
}

// PCRE2 itself, compiled as `Pattern` compiles, tells what a pattern means.
class Pcre2 {
 public:
  explicit Pcre2(const std::string& expression, uint32_t options = 0) {
    int error = 0;
    size_t offset = 0;
    code_.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expression.c_str()), expression.size(),
                              PCRE2_UTF | PCRE2_UCP | options, &error, &offset, nullptr));
    if (code_) data_.reset(pcre2_match_data_create_from_pattern(code_.get(), nullptr));
  }

  bool Compiled() const { return code_ != nullptr; }

  bool MatchesWhole(std::string_view text) const {
    return pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0,
                       PCRE2_ANCHORED | PCRE2_ENDANCHORED, data_.get(), nullptr) >= 0;
  }

  /// Where `Pattern::FindAll` would find it in a text, as [start, end) pairs.
  std::vector<std::pair<size_t, size_t>> FindAll(std::string_view text) const {
    std::vector<std::pair<size_t, size_t>> found;
    found.reserve(text.size() + 1);
    for (size_t start = 0, options = 0; pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                                                    start, options, data_.get(), nullptr) >= 0;) {
      const size_t* bounds = pcre2_get_ovector_pointer(data_.get());
      found.emplace_back(bounds[0], bounds[1]);
      start = bounds[1];
      options = bounds[0] == bounds[1] ? PCRE2_NOTEMPTY_ATSTART : 0;
    }
    return found;
  }

 private:
  std::unique_ptr<pcre2_code, void (*)(pcre2_code*)> code_{nullptr, pcre2_code_free};
  std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> data_{nullptr, pcre2_match_data_free};
};

// The rewrite of a word boundary or of a class is one item, which nothing after it backtracks into, as PCRE2's own.
TEST(Pattern, LetsABacktrackingVerbActAfterWordCharactersAsAfterThePatternLibrarysOwn) {
  EXPECT_EQ(Pattern(R"(a*?\b(*THEN)-)").Find("a-b")->Offset, 1u);
  EXPECT_FALSE(Pattern(R"([^\W-]*(*THEN)a)").OccursIn("éa"));
  // After a verb and an option setting, PCRE2 tells the length of another at the pattern's end.
  EXPECT_TRUE(Pattern(R"(\w(*THEN)(?i)(?i))").MatchesWhole("é"));
  // After "(*FAIL)" or "(*ACCEPT)", PCRE2 may read a look-behind within a look-behind without its length, and ours
  // are look-behinds where its own word boundaries are not.
  EXPECT_FALSE(Pattern("(?<!(*FAIL)(c(?<=c)))(?1)").OccursIn("c"));
  EXPECT_TRUE(Pattern(R"((?<!(?!)(c\b))(?1))").OccursIn("c"));
  for (const std::string expression : {R"((?<!(*FAIL)(c\b))(?1))", R"((?<=(*ACCEPT)(c\b))?(?1))"}) {
    EXPECT_THAT([&] { Pattern{expression}; },
                ThrowsMessage<ArgumentError>(HasSubstr("a word boundary is made of look-behinds")))
        << expression;
  }
  // In a class \W is spelled out as the other general categories; here each character is taken alike by both.
  const Pattern alike(R"((?:\W(?<=[\W-])(?<![^\W-])(?<=[-[:^word:]])|\w(?<![\W-])(?<=[^\W-])(?<![-[:^word:]]))*+)");
  for (char32_t first = 0; first < 0x110000; first += 0x1000) {
    std::string characters;
    for (char32_t character = first; character < first + 0x1000; ++character)
      if (character < 0xD800 || character > 0xDFFF) characters += ToUtf8(character);
    EXPECT_TRUE(alike.MatchesWhole(characters)) << static_cast<uint32_t>(first);
  }
}

// Reading where the items stand takes room that the pattern does not need, so only a rewrite that PCRE2 cannot hold
// is refused, with its reason. Places beyond 64 K are told as they stand.
TEST(Pattern, TakesOurWordCharactersInEveryPatternWhoseRewriteFits) {
  const auto between = [](std::string_view before, int count, std::string_view after) {
    std::string words(before);
    for (int word = 0; word < count; ++word) words += (word == 0 ? "word" : "|word") + std::to_string(word);
    return words.append(after);
  };
  EXPECT_EQ(Pattern(between(R"(\b(?:)", 3000, R"()\b)")).ReplaceAll("word7 word2999x word2999\u0301 word2999²", "-"),
            "- word2999x word2999\u0301 -²");
  EXPECT_TRUE(Pattern(R"((?:\b\w+\b\s*){1,200})").MatchesWhole("é a\u0301 b‿c"));
  EXPECT_TRUE(Pattern(R"([\W.]{900})").MatchesWhole(std::string(450, '.') + std::string(450, ' ')));
  EXPECT_FALSE(Pattern("(?#" + std::string(65536, ' ') + R"()\w)").MatchesWhole("²"));
  const std::string tooLarge = between(R"(\b(?:)", 3565, R"()\b)");
  ASSERT_TRUE(Pcre2(tooLarge).Compiled());
  EXPECT_THAT(
      [&] { Pattern{tooLarge}; },
      ThrowsMessage<ArgumentError>(HasSubstr("cannot take our word characters: regular expression is too large")));
}

// In ASCII text our word characters are PCRE2's, so there every pattern must match as PCRE2 itself would match it.
TEST(Pattern, KeepsTheMeaningOfEveryConstructInAsciiText) {
  const std::vector<std::string> texts{"[x]a]", "=a=]!]", "[a:]]", "a[:b1", "ab=]", "[ab.]", ".ab.]", "[.]",  "..]a",
                                       "[]a",   "=a=]!",  "[=]",   "a",     ".",    ":a]",   "[:a",   "pm9-", "a]"};
  for (const std::string expression :
       {R"([[.]\w+\.])", R"([[.].]\w])", R"([[=]\w=]\W])", R"([[:]\w:]+)", R"([[.a\].]\w]+)", R"([[:alpha:]\W]+)",
        R"([^[:alpha:]\w])", R"([[.\w]+)", R"([a[:b[:digit:]]+)", R"([\w[.]+\W)", R"([^\W[=]\w=])", R"([ap.m.]\w+[:-])",
        R"([a::]\w])"}) {
    const Pcre2 reference(expression);
    if (!reference.Compiled()) {
      EXPECT_THROW(Pattern{expression}, ArgumentError) << expression;
      continue;
    }
    for (const std::string& text : texts)
      EXPECT_EQ(Pattern(expression).MatchesWhole(text), reference.MatchesWhole(text)) << expression << " " << text;
  }
}

/// Every string of `shortest` to `longest` tokens.
std::vector<std::string> Strings(const std::vector<std::string>& tokens, size_t shortest, size_t longest) {
  std::vector<std::string> strings{""};
  size_t from = 0;
  for (size_t length = 0; length < longest; ++length) {
    const size_t to = strings.size();
    for (size_t at = from; at < to; ++at)
      for (const std::string& token : tokens) strings.push_back(strings[at] + token);
    if (length + 1 == shortest) strings.erase(strings.begin(), strings.begin() + to);
    from = length + 1 == shortest ? 0 : to;
  }
  return strings;
}

/// A text written in ASCII stand-ins, and written out in the characters that they stand for.
struct StoodIn {
  std::string Real;
  std::vector<size_t> StandInAt{0};  ///< By the byte offset in the real text, up to its end.

  StoodIn(std::string_view standIns, const std::map<char, std::vector<std::string>>& standsFor) {
    std::map<char, size_t> uses;
    for (const char c : standIns) {
      const auto found = standsFor.find(c);
      Real += found == standsFor.end() ? std::string(1, c) : found->second[uses[c]++ % found->second.size()];
      StandInAt.resize(Real.size() + 1, StandInAt.back() + 1);
    }
  }

  /// Where each match was found, in stand-ins.
  std::vector<std::pair<size_t, size_t>> Places(const std::vector<Pattern::Match>& matches) const {
    std::vector<std::pair<size_t, size_t>> places;
    for (const Pattern::Match& match : matches) places.emplace_back(StandInAt[match.Offset], StandInAt[match.End()]);
    return places;
  }
};

/// The patterns that `Pattern` reads otherwise than PCRE2, searched for in a text that holds each character of
/// `alphabet`, and a word and a non-word character between delimiters; or refused where PCRE2 compiles them. Beyond
/// ASCII our word characters are not PCRE2's, so PCRE2 searches a copy of the text in which ASCII characters stand in
/// for those beyond it: "z" for "é", a combining mark and "中", "_" for "‿", "~" for "²" and "①". Each is a word
/// character of ours exactly where the real one is, and the stand-ins are characters that no pattern here names or
/// reaches with a range.
std::vector<std::string> ReadOtherwise(const std::vector<std::string>& expressions, std::string_view alphabet) {
  const std::string proxy = std::string(alphabet) + R"(zzz_~~]z]]~]]_]:z::~:.z..~.=z=[z[[~[\z\-z-)";
  const StoodIn text(proxy, {{'z', {"z", "é", "\u0301", "中"}}, {'_', {"_", "\u203F"}}, {'~', {"~", "²", "①"}}});

  std::vector<std::string> differing;
  for (const std::string& expression : expressions) {
    const Pcre2 reference(expression);
    if (!reference.Compiled()) {
      EXPECT_THROW(Pattern{expression}, ArgumentError) << expression;
      continue;
    }
    try {
      const Pattern pattern(expression);
      // One that names no word character is compiled as it stands; it need only be refused alike.
      if (std::ranges::none_of(
              std::initializer_list<std::string_view>{"\\w", "\\W", "\\b", "\\B", "word:", ":<:", ":>:"},
              [&](std::string_view name) { return expression.find(name) != expression.npos; }))
        continue;
      if (text.Places(pattern.FindAll(text.Real)) != reference.FindAll(proxy)) differing.push_back(expression);
    } catch (const ArgumentError& error) {
      differing.push_back(expression + " is refused: " + error.what());
    }
  }
  return differing;
}

// The characters that carry meaning in a class, put together in every short way, the comments, quotes and callouts
// that may hide one, and the verbs after one must mean what PCRE2 reads in them.
TEST(Pattern, ReadsEveryShortPatternAsThePatternLibraryReadsIt) {
  std::vector<std::string> classes, longerClasses, extended, callouts, lookalikes, verbs;
  for (const std::string& members :
       Strings({"]", "[", "^", "-", ":", ".", "=", "\\E", "\\Q", "\\w", "\\W", "A", "\\", " ", "[:word:]", "[:^word:]"},
               0, 3))
    classes.push_back((members.find(' ') != members.npos ? "(?xx)[" : "[") + members + "]");
  for (const std::string& members : Strings({"]", "[", "-", ":", ".", "\\E", "\\Q", "\\w", "\\W", "A", "\\"}, 4, 4))
    longerClasses.push_back("[" + members + "]");
  for (const std::string& rest : Strings({"#", "[", "]", "\n", "\\w", "\\Q", "\\E", "(?#", ")"}, 0, 4))
    extended.push_back("(?x)" + rest);
  // What PCRE2 passes over after a callout of the caller's, and the assertions that a quantifier may take.
  for (const std::string& rest :
       Strings({"(?C1)", "(?C'c')", "\\E", "(?#)", " ", "\\w", "[\\W]", "\\b", "[[:<:]]", "[[:>:]]", "?", "*+"}, 1, 4))
    callouts.push_back("(?x)" + rest), callouts.push_back(rest);
  // What only looks like a callout, as "\(?C1)" and "\c(?C1)", where a comment would hide what follows.
  for (const std::string& rest :
       Strings({"(", ")", "\\", "\\c", "(?C1)", "(?C'c')", "\\w", "\\b", "[\\W]", "\n", " "}, 1, 4))
    lookalikes.push_back("(?x)" + rest);
  // A backtracking verb after what is rewritten acts as it does after PCRE2's own.
  verbs = Strings(
      {"a*?", "*", "\\b", "\\B", "[[:>:]]", "[\\W-]", "[^\\W-]", "(*THEN)", "(*COMMIT)", "(*SKIP)", "-", "a", "|"}, 1,
      4);

  for (const auto& [expressions, alphabet] :
       Rows<std::vector<std::string>, std::string>{{classes, "[]^-:.=\\A wz_~"},
                                                   {longerClasses, "[]-:.\\AQwz_~"},
                                                   {extended, "#[]\n\\w(?)z_~"},
                                                   {callouts, " w-z_~"},
                                                   {lookalikes, " \nw(C1h)z_~"},
                                                   {verbs, "a-ba"}}) {
    const std::vector<std::string> differing = ReadOtherwise(expressions, alphabet);
    EXPECT_EQ(differing.size(), 0u) << "of " << expressions.size() << ", as "
                                    << testing::PrintToString(
                                           std::vector(differing.begin(),
                                                       differing.begin() + std::min<size_t>(differing.size(), 40)));
  }
}

// PCRE2's own word characters serve a text that holds none of those on which they and ours differ, at PCRE2's own
// speed. So each text is written twice in the same stand-ins ("z" a word character of ours, "_" a connector, "~" a
// character that is none): once in characters on which the two differ (a nonspacing mark, "‿", "²", "Ⅻ"), and once in
// characters on which they agree ("中", "é", "_", "—", "€"). Every pattern must find the same in both, at the edges of
// the text and of the stretches between malformed bytes too, and what PCRE2 finds in the stand-ins.
TEST(Pattern, FindsTheSameWhetherOrNotTheTextHoldsCharactersOnWhichPcre2sWordCharactersDiffer) {
  const std::map<char, std::vector<std::string>> differ{{'z', {"\u0301", "é"}}, {'_', {"\u203F"}}, {'~', {"²", "Ⅻ"}}};
  const std::map<char, std::vector<std::string>> agree{{'z', {"中", "é"}}, {'_', {"_"}}, {'~', {"—", "€"}}};
  const std::vector<std::string> texts{"z~z_z a-~",      "~zz",    "zz~",    "_", "~", "z~\xFF~z"s,
                                       "_\xFF_z\x80z~"s, "\xFF~"s, "z\xFF"s, ""};
  const std::vector<std::string> tokens{"\\w",     "\\W",     "\\b",    "\\B",       "[[:word:]]",   "[[:^word:]]",
                                        "[[:<:]]", "[[:>:]]", "[\\w-]", "[^\\W\\d]", "[.[:^word:]]", "(?<=\\b)",
                                        "a",       ".",       "+",      "\\A",       "\\G",          "$"};
  std::vector<std::string> expressions = Strings(tokens, 1, 3);
  // Options that PCRE2 reads at the start change nothing in either.
  for (const std::string& rest : Strings(tokens, 1, 2)) expressions.push_back("(*UCP)(?i)" + rest);

  std::vector<std::string> differing;
  for (const std::string& expression : expressions) {
    const Pcre2 reference(expression);
    if (!reference.Compiled()) continue;
    std::optional<Pattern> refusable;
    try {
      refusable.emplace(expression);
    } catch (const ArgumentError& error) {
      differing.push_back(expression + " is refused: " + error.what());
      continue;
    }
    const Pattern& pattern = *refusable;
    for (const std::string& text : texts) {
      const StoodIn differs(text, differ), agrees(text, agree);
      const auto found = differs.Places(pattern.FindAll(differs.Real));
      if (found != agrees.Places(pattern.FindAll(agrees.Real)) ||
          pattern.MatchesWhole(differs.Real) != pattern.MatchesWhole(agrees.Real) ||
          (ReplaceInvalidUtf8(text) == text && found != reference.FindAll(text)))
        differing.push_back(expression + " in " + ToHex(text));
    }
  }
  EXPECT_EQ(differing.size(), 0u) << "of " << expressions.size() << ", as "
                                  << testing::PrintToString(
                                         std::vector(differing.begin(),
                                                     differing.begin() + std::min<size_t>(differing.size(), 40)));
}

// One character on which PCRE2's word characters and ours differ is enough for ours to serve a text, wherever it
// stands. PCRE2's own tables tell each such character.
TEST(Pattern, TakesOurWordCharactersInATextWithAnyOneCharacterOnWhichPcre2sDiffer) {
  const Pcre2 differs(R"([\p{No}\p{Nl}\p{Mn}]|[^\P{Pc}_])"), ours(R"([\p{L}\p{Nd}\p{Mn}\p{Pc}])");
  const Pattern word(R"(\w)");
  size_t differing = 0;
  std::vector<std::string> missed;
  for (char32_t first = 0; first < 0x110000; first += 0x1000) {
    std::string characters;
    for (char32_t character = first; character < first + 0x1000; ++character)
      if (character < 0xD800 || character > 0xDFFF) characters += ToUtf8(character);
    for (const auto& [start, end] : differs.FindAll(characters)) {
      const std::string character = characters.substr(start, end - start);
      // After letters that the search for one passes over, and after some that it tries; and before ASCII.
      if (word.FindAll("中あい" + character + "a").size() != 4u + ours.MatchesWhole(character))
        missed.push_back(ToHex(character));
      ++differing;
    }
  }
  EXPECT_GT(differing, 3000u);
  EXPECT_THAT(missed, testing::IsEmpty());
}

// Malformed bytes match nothing, as PCRE2 has it with PCRE2_MATCH_INVALID_UTF: each stretch between them is searched
// as a text of its own, except that it starts no line and no text where the text does not, and ends no line where the
// text does not. So the same patterns must find the same there, and where a search starts in malformed bytes. PCRE2
// tries a pattern that starts with ".*" only at the text's start and at line starts, which misses what follows a
// malformed sequence; that is found, as PCRE2 finds it without the shortcut.
TEST(Pattern, SearchesBetweenMalformedBytesAsThePatternLibraryDoes) {
  const std::vector<std::string> texts{"ab\xFF"s + "c1",
                                       "\xFF"s + "a\né\xE4\xB8" + "\nb1",
                                       "a\n\xC0\xAF"s + "b\n",
                                       "中\xED\xA0\x80"s + "a\xFF\xFF" + "b",
                                       "a1\x80\xFF"s + "a\x80",
                                       "\xE4\xB8\xE4\xB8\xAD"s + "a\xF4\x90\x80\x80",
                                       "ab\nc1\n",
                                       "a",
                                       "",
                                       "\xFF"s + "b",
                                       "a\xFF"s + "b",
                                       "1é\xC3中_"};
  std::vector<std::string> expressions;
  const std::vector<std::string> tokens{".",     "\\w",     "1",   "\\b", "\\B", "^",      "$",
                                        "\\z",   "\\Z",     "\\A", "\\G", "\\n", "(?<=.)", "(?<!a)",
                                        "(?=.)", "(?!\\w)", "\\K", ".*",  "x*",  "a++"};
  for (const std::string& rest : Strings(tokens, 1, 3)) expressions.push_back(rest);
  for (const std::string& rest : Strings(tokens, 1, 2))
    expressions.push_back("(?m)" + rest), expressions.push_back("(?s)" + rest);
  for (const std::string& token : tokens) expressions.push_back("(*NOTEMPTY_ATSTART)" + token);
  // "\A" and "\G" with what PCRE2 passes over after an item, or a callout of the caller's, on either side.
  for (const std::string assertion : {"\\A", "\\G"}) {
    const std::vector<std::string> beside{"", "(?C1)", "(?#c)", "\\Q\\E", "\\E", " ", "(?C1) "};
    for (const std::string& before : beside)
      for (const std::string& after : beside)
        for (const std::string rest : {"b", "\\Qb\\E", "\\Qb.c\\E"})
          expressions.push_back(before + assertion + after + rest),
              expressions.push_back("(?x)" + before + assertion + after + rest);
  }
  // "(*NOTEMPTY_ATSTART)" among the other settings that may open a pattern, and after what is none.
  for (const std::string& settings : Strings({"(*NOTEMPTY_ATSTART)", "(*UTF)", "(*LIMIT_MATCH=99)", "(*CR)",
                                              "(*NOTEMPTY)", "(*NO_START_OPT)", "(*MARK:m)"},
                                             1, 3))
    for (const std::string body : {"x*", "\\G|(?<=.)", "\\A|\\b"}) expressions.push_back(settings + body);
  // A stretch's start is tried where PCRE2 tries a pattern that starts with ".*" only after line breaks, and a verb
  // that cuts backtracking after it would tell. Such a pattern finds what PCRE2 finds, with the shortcut or without
  // it, or is refused.
  const std::vector<std::string> verbs = Strings({".*?", "(*THEN)", "(*COMMIT)", "a", "|", "(?:", ")+", "(?s)"}, 1, 4);

  expressions.insert(expressions.end(), verbs.begin(), verbs.end());
  const std::set<std::string> withVerbs(verbs.begin(), verbs.end());

  std::vector<std::string> differing;
  for (const std::string& expression : expressions) {
    const Pcre2 reference(expression, PCRE2_MATCH_INVALID_UTF | PCRE2_NO_DOTSTAR_ANCHOR);
    if (!reference.Compiled()) {
      EXPECT_THROW(Pattern{expression}, ArgumentError) << expression;
      continue;
    }
    std::optional<Pattern> read;
    try {
      read.emplace(expression);
    } catch (const ArgumentError& error) {
      if (!withVerbs.contains(expression) ||
          std::string_view(error.what()).find("a backtracking verb") == std::string_view::npos)
        differing.push_back(expression + " is refused: " + error.what());
      continue;
    }
    const Pattern& pattern = *read;
    const Pcre2 shortcut(expression, PCRE2_MATCH_INVALID_UTF);
    for (const std::string& text : texts) {
      std::vector<std::pair<size_t, size_t>> found;
      for (const Pattern::Match& match : pattern.FindAll(text)) found.emplace_back(match.Offset, match.End());
      const bool whole = ReplaceInvalidUtf8(text) == text && reference.MatchesWhole(text);
      const bool likePcre2 =
          found == reference.FindAll(text) || (withVerbs.contains(expression) && found == shortcut.FindAll(text));
      if (!likePcre2 || pattern.MatchesWhole(text) != whole) differing.push_back(expression + " in " + ToHex(text));
    }
  }
  EXPECT_EQ(differing.size(), 0u) << "of " << expressions.size() << ", as "
                                  << testing::PrintToString(
                                         std::vector(differing.begin(),
                                                     differing.begin() + std::min<size_t>(differing.size(), 40)));
  // Every short string of bytes that start, continue or spoil a sequence: where a stretch starts and ends, where a
  // search passes over malformed bytes.
  const std::vector<std::string> bytes = Strings(
      {"a", "\x80", "\xBF", "\xC2", "\xC0", "\xE0", "\xE4", "\xED", "\xA0", "\xF0", "\xF4", "\xF8", "\xFF"}, 0, 4);
  for (const std::string expression : {"x*", "(?<=.)", R"(a|\z)"}) {
    const Pcre2 reference(expression, PCRE2_MATCH_INVALID_UTF);
    const Pattern pattern(expression);
    for (const std::string& text : bytes) {
      std::vector<std::pair<size_t, size_t>> found;
      for (const Pattern::Match& match : pattern.FindAll(text)) found.emplace_back(match.Offset, match.End());
      EXPECT_EQ(found, reference.FindAll(text)) << expression << " in " << ToHex(text);
    }
  }
  // PCRE2 checks a text from where a search starts less the longest look-behind, and then sees nothing before; but a
  // look-behind in a look-behind, or a word boundary in one, reaches further. So it is not left to PCRE2 for a
  // malformed text either, whatever the pattern names: "(*NOTEMPTY_ATSTART)", or "\A" past 64 K of pattern, where the
  // 8-bit library no longer tells where an item stands, or in a pattern too large for a callout before each item.
  std::string words = R"(\A(?:word0)";
  for (int word = 1; word < 1500; ++word) words += "|word" + std::to_string(word);
  for (const std::string& opening :
       {""s, "(*NOTEMPTY_ATSTART)"s, "(?#" + std::string(65536, ' ') + R"()\Ax|)", words + ")|"}) {
    for (const auto& [rest, count] : Rows<std::string, size_t>{{"ca|(?<=(?<=c)a)b", 2}, {R"(ca|(?<=\ba)b)", 1}}) {
      const Pattern pattern(opening + rest);
      EXPECT_EQ(pattern.FindAll("cab").size(), count) << rest;
      EXPECT_EQ(pattern.FindAll("cab\xFF").size(), count) << rest;
    }
  }
  EXPECT_THAT(Pattern("(?#" + std::string(65536, ' ') + R"()\Ab)").FindAll("\xFF"s + "b"), testing::IsEmpty());
  EXPECT_THAT(Pattern(words + ")").FindAll("word7\xFFword7"), testing::SizeIs(1));
  EXPECT_THAT([] { Pattern(".*?(*THEN)"); }, ThrowsMessage<ArgumentError>(HasSubstr("has a backtracking verb")));
}

// A search reads a malformed text stretch by stretch as it goes, and keeps none behind: here the text goes on past
// what it has searched into memory that may not be read at all.
TEST(Pattern, ReadsAMalformedTextOnlyAsFarAsItsSearchGoes) {
  const size_t page = sysconf(_SC_PAGESIZE), size = 4096 * page;
  void* const mapped = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  const std::unique_ptr<void, std::function<void(void*)>> unmapped(mapped, [&](void* at) { munmap(at, size); });
  ASSERT_EQ(mprotect(mapped, page, PROT_READ | PROT_WRITE), 0);
  char* const bytes = static_cast<char*>(mapped);
  for (size_t at = 0; at + 1 < page; at += 2) bytes[at] = 'a', bytes[at + 1] = '\xFF';
  // Where the text is read eight bytes at a time, none is read past the malformed byte after the stretch searched.
  bytes[page - 15] = 'b';
  bytes[page - 12] = 'c';
  const std::string_view text(bytes, size);
  EXPECT_EQ(Pattern("a").Find(text)->Offset, 0u);
  EXPECT_TRUE(Pattern("c").OccursIn(text));
  EXPECT_EQ(Pattern(R"((?<=a)b|\Ac)").Find(text)->Offset, page - 15);
  // Nor is it read further to choose the word characters that serve a stretch.
  EXPECT_EQ(Pattern(R"(\wb)").Find(text)->Offset, page - 16);
}

TEST(Pattern, FindsEveryMatchWithItsGroups) {
  const auto matches = Pattern("(?s)<(b)?(.+?)>(!)?").FindAll("中<i\n>\xFF<bc>!");
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[0].Offset, 3u);
  EXPECT_THAT(matches[0].Groups, ElementsAre("<i\n>", "", "i\n", ""));
  EXPECT_THAT(matches[1].Groups, ElementsAre("<bc>!", "b", "c", "!"));
  EXPECT_EQ(Pattern("x*").ReplaceAll("中x文", "$0"), "$0中$0$0文$0");
  // Where "\K" in a look-ahead puts the start after the end, there is nothing to replace.
  const Pattern backwards(R"((?=a(?R))|\K)");
  EXPECT_THROW(backwards.FindAll("aab"), FormatError);
  EXPECT_THROW(backwards.ReplaceAll("aab", "x"), FormatError);
}

TEST(Pattern, CopesWithLongTextsAndGivesUpOnEndlessSearches) {
  EXPECT_TRUE(Pattern("(a|b)+").MatchesWhole(std::string(100'000, 'a')));
  EXPECT_THROW(Pattern("(a+)+$").OccursIn(std::string(64, 'a') + "b"), FormatError);
  // Room is made for matches at the rate of those found so far; where they stop, what was not taken is given back.
  std::string tagsFirst;
  for (int tag = 0; tag < 600; ++tag) tagsFirst += "<b>";
  tagsFirst.append(1'000'000, 'a');
  const auto tags = Pattern("<[^<>]+>").FindAll(tagsFirst);
  ASSERT_EQ(tags.size(), 600u);
  EXPECT_EQ(tags.back().Offset, 1797u);
  EXPECT_LE(tags.capacity(), 2 * tags.size());
  // Where they come at an even rate, the room is foreseen for all of them at once, an eighth more, and not doubled
  // again and again.
  std::string evenly;
  for (int tag = 0; tag < 50'000; ++tag) evenly += "<b>1234567";
  const auto even = Pattern("<[^<>]+>").FindAll(evenly);
  ASSERT_EQ(even.size(), 50'000u);
  EXPECT_LE(even.capacity(), even.size() * 9 / 8 + 16);
}

}  // namespace
}  // namespace Tavimor
