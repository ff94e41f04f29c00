#include <gmock/gmock.h>

#include "base/decimal.h"
#include "base/enum.h"
#include "base/guid.h"
#include "base/ordered_map.h"
#include "support/rows.h"

namespace Tavimor {
namespace {

using Testing::Rows;

TEST(Decimal, KeepsItsScaleAndRoundsTiesToEven) {
  for (auto [text, rounded] : Rows<std::string, std::string>{{"6.999", "7.00"},
                                                             {"6.9", "6.9"},
                                                             {"1.005", "1.00"},
                                                             {"-1.015", "-1.02"},
                                                             {"-0.004", "0.00"},
                                                             {" +.5 ", "0.5"},
                                                             {"1.5E3", "1500"},
                                                             {"125e-3", "0.12"},
                                                             {"1e-2000000000", "0.00"}})
    EXPECT_EQ(Decimal::Parse(text).Round(2).ToString(), rounded) << text;

  EXPECT_EQ(Decimal::Parse("0.0000000000000000005").ToString(), "0.000000000000000000");
  EXPECT_EQ(Decimal::Parse("0.0000000000000000005" + std::string(60, '0') + "1"), Decimal(1, 18));
  EXPECT_EQ(Decimal::Parse("0.5" + std::string(60, '0') + "1"), Decimal(5, 1));
  for (const char* text : {"", ".", "-", "1,5", "1.2.3", "1e", "--1", "1e18", "1e2000000000", "NaN"})
    EXPECT_FALSE(Decimal::TryParse(text)) << text;
}

TEST(Decimal, ComputesExactly) {
  EXPECT_EQ((Decimal::Parse("19.99") * 100).ToInt64(), 1999);
  EXPECT_EQ((Decimal(1, 1) + Decimal(20, 2) - 1).ToString(), "-0.70");
  EXPECT_EQ(Decimal(-199, 2).ToInt64(), -1);
  EXPECT_EQ(Decimal(1999, 2).ToDouble(), 19.99);
  EXPECT_LT(Decimal(99, 2), Decimal(1));
  EXPECT_THROW(Decimal(1'000'000'000) * 1'000'000'000, ArgumentError);
}

TEST(Guid, ReadsItsFormsAndWritesLowerCase) {
  for (const char* text : {"0123ABCD-89ab-cdef-0123-456789abcdef", "{0123abcd-89ab-cdef-0123-456789abcdef}",
                           "0123abcd89abcdef0123456789abcdef"})
    EXPECT_EQ(Guid::Parse(text).ToString(), "0123abcd-89ab-cdef-0123-456789abcdef");
  for (const char* text : {"", "0123abcd", "0123abc-d89ab-cdef-0123-456789abcdef", "g123abcd89abcdef0123456789abcdef"})
    EXPECT_FALSE(Guid::TryParse(text)) << text;
}

TEST(Guid, NewOnesAreRandomOfVersionFour) {
  EXPECT_NE(Guid::NewGuid(), Guid::NewGuid());
  EXPECT_THAT(Guid::NewGuid().ToString(), testing::MatchesRegex(".{8}-.{4}-4.{3}-[89ab].{3}-.{12}"));
}

enum class Suit : uint8_t { Hearts = 1, HEARTS = 2, Spades = 4 };
BOOST_DESCRIBE_ENUM(Suit, Hearts, HEARTS, Spades)

TEST(Enum, NamesAndNumbersConvertBothWays) {
  EXPECT_EQ(EnumName(Suit::Spades), "Spades");
  EXPECT_EQ(EnumName(Suit{7}), "7");
  EXPECT_FALSE(HasEnumName(Suit{7}));
  EXPECT_EQ(ParseEnum<Suit>(" 7"), Suit{7});
  EXPECT_EQ(ParseEnum<Suit>("HEARTS", NameMatch::IgnoreCase), Suit::HEARTS);
  EXPECT_EQ(ParseEnum<Suit>("spades", NameMatch::IgnoreCase), Suit::Spades);
  for (const char* text : {"spades", "", "256", "-1"}) EXPECT_FALSE(ParseEnum<Suit>(text)) << text;
}

TEST(OrderedMap, KeepsInsertionOrderWhileItGrowsAndShrinks) {
  OrderedMap<int, int> map;
  for (int key = 100; key > 0; --key) map[key * 1024] = key;
  EXPECT_FALSE(map.TryAdd(1024, 0));
  for (int key = 2; key < 99; ++key) {
    ASSERT_EQ(map.At(key * 1024), key);
    ASSERT_TRUE(map.Remove(key * 1024));
    ASSERT_FALSE(map.Contains(key * 1024));
  }
  map.Set(100 * 1024, -1);
  EXPECT_THAT(map, testing::ElementsAre(std::pair(100 * 1024, -1), std::pair(99 * 1024, 99), std::pair(1024, 1)));
  EXPECT_THROW(map.At(5), ArgumentError);
}

}  // namespace
}  // namespace Tavimor
