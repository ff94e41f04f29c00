/*
 * Pins down the untyped JSON value: parsing, writing, look-ups and checked conversions, without
 * any record mapping. Many tests parse a text and write it again or convert it, so a number's own
 * digits have to survive. Broken text gives a SyntaxError, and a value of the wrong kind or range
 * a MappingError.
 */
#include <limits>

#include <gmock/gmock.h>

#include "base/json/value.h"
#include "support/rows.h"

namespace Tavimor::Json {
namespace {

using testing::HasSubstr;
using Testing::Rows;
using testing::ThrowsMessage;

TEST(JsonValue, KeepsOrderAndDigits) {
  const std::string text = R"({"z":[1,-0,-0.10,2.5e+300,18446744073709551616123,true,null],"a":{},"m":"x"})";
  EXPECT_EQ(Write(Parse(text)), text);
  EXPECT_EQ(Write(Parse(" -12.50 ")), "-12.50");
  // A repeated name keeps its first place but takes the last value.
  EXPECT_EQ(Write(Parse(R"({"a":1,"b":2,"a":3})")), R"({"a":3,"b":2})");
  EXPECT_EQ(Parse("9007199254740993").AsInt64(), 9007199254740993);
  EXPECT_EQ(Parse("0.30000000000000004").AsDouble(), 0.1 + 0.2);
  EXPECT_EQ(Parse(R"({"a":1.0,"b":[]})"), Value(Object{{"b", Array{}}, {"a", 1}}));
  // Both round to the same double, so comparing them as doubles would call them equal.
  EXPECT_NE(Parse("9007199254740993"), Parse("9007199254740992"));
}

TEST(JsonValue, WritesScalars) {
  for (auto [value, text] :
       Rows<Value, std::string>{{6.0, "6.0"},
                                {0.1f, "0.1"},
                                {100000.0, "100000.0"},
                                {1e21, "1E+21"},
                                {-std::numeric_limits<double>::infinity(), R"("-Infinity")"},
                                {std::string("\"\\/\n\0\x1f", 6), R"("\"\\/\n\u0000\u001f")"},
                                {"中😀\u00a9\u2026\xC2\x85\u2028\u2029", "\"中😀\u00a9\u2026\\u0085\\u2028\\u2029\""},
                                {"a\xFF", "\"a\uFFFD\""}})
    EXPECT_EQ(Write(value), text);
}

TEST(JsonValue, IndentsByTwoSpaces) {
  EXPECT_EQ(Write(Object{{"a", Array{1, Object{}}}, {"b", Array{}}}, kIndented),
            "{\n  \"a\": [\n    1,\n    {}\n  ],\n  \"b\": []\n}");
}

TEST(JsonValue, DecodesItsInput) {
  EXPECT_EQ(Parse("\xEF\xBB\xBF[1]"), Value(Array{1}));
  // The length is given because the UTF-16 text holds zero bytes, at which a plain literal would
  // end.
  EXPECT_EQ(Parse(std::string("\xFF\xFE[\0]\0", 6)), Value(Array{}));
  EXPECT_EQ(Parse("\"a\xFF\\ud83d\\ude00\"").AsString(), "a\uFFFD😀");
}

TEST(JsonValue, BadSyntaxIsATypedErrorWithItsPlace) {
  // The last text is balanced and fails only by its depth of 100,000.
  for (const std::string& text : std::vector<std::string>{"", "{", R"({"a":)", "[1,]", "01", "1 2", "\"a", "nul",
                                                          std::string(100'000, '[') + std::string(100'000, ']')})
    EXPECT_THROW(Parse(text), SyntaxError) << text.substr(0, 20);
  EXPECT_THAT([] { Parse("[1,\n  x]"); }, ThrowsMessage<SyntaxError>(HasSubstr("line 2, column 3")));
  EXPECT_FALSE(TryParse("{"));
}

TEST(JsonValue, LookUpsChainAndConversionsCheck) {
  Value value = Parse(R"({"user":{"id":"42","big":4294967296}})");
  EXPECT_EQ(value["user"]["id"].AsInt(), 42);
  EXPECT_TRUE(value["none"]["id"].IsNull());
  // 4294967296 is 2^32, one more than 32 bits can hold.
  EXPECT_THROW(value["user"]["big"].AsInt(), MappingError);
  EXPECT_THROW(value["user"].AsString(), MappingError);

  // The new value is a part of the old one, so it must be taken before the old one is released.
  value = value["user"];
  value.Set("id", std::optional<int>());
  EXPECT_EQ(value.ToString(), R"({"id":null,"big":4294967296})");
}

}  // namespace
}  // namespace Tavimor::Json
