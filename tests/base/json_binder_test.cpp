/*
 * Checks how C++ records map to JSON and back, mostly by reading a text into a type, writing it
 * out again and comparing. The records list their members in JsonFields(), whose rules decide what
 * the tests expect. RoundTrip returns the message of a MappingError in place of the output, so one
 * table can hold successes and failures; a SyntaxError passes through it. The converter for Grant
 * pointers stands outside the unnamed namespaces, since a template must be specialized in a
 * namespace that encloses it.
 */
#include <gmock/gmock.h>

#include "base/date_time.h"
#include "base/decimal.h"
#include "base/guid.h"
#include "base/json/json.h"
#include "support/rows.h"

namespace Tavimor {
namespace {

using Testing::Rows;

// Melee is 2, not 1, which tells its value from its position. As a plain value a Slot is written
// as its number.
enum class Slot { None, Melee = 2 };
BOOST_DESCRIBE_ENUM(Slot, None, Melee)

enum class Channel { Guest, Email };
// JsonByName(Channel), declared next, makes a Channel travel by name: 1 is written as "Email".
BOOST_DESCRIBE_ENUM(Channel, Guest, Email)
[[maybe_unused]] void JsonByName(Channel);

struct Item {
  int Count = 1;
  Slot Place{};

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("count", &Item::Count), Json::Field("place", &Item::Place));
  }
};

struct Order {
  int64_t Id = 0;
  std::optional<std::string> Currency;
  std::optional<std::string> Sku;
  std::optional<std::string> Note;
  std::optional<std::vector<Item>> Items;

  static constexpr auto JsonFields() {
    // A null currency or sku is refused, but only currency must be present. A note without a value
    // is left out, while items without one are written as null. Presence is checked after the
    // members are read: {"sku":null} reports the null, not the missing currency.
    return Json::Fields(Json::Field("id", &Order::Id), Json::Field("currency", &Order::Currency).Required(),
                        Json::Field("sku", &Order::Sku).NotNull(), Json::Field("note", &Order::Note).OmitAbsent(),
                        Json::Field("items", &Order::Items));
  }
};

// The first two names differ only in case. An exact match wins, so "name" reaches the second,
// while "NAME" falls to the first of the two.
struct Settings {
  std::string Name = "first";
  std::string name = "second";
  std::vector<int> Levels = {1, 2};
  Item Plain{.Count = 5};
  std::shared_ptr<Settings> Next;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("Name", &Settings::Name), Json::Field("name", &Settings::name),
                        Json::Field("levels", &Settings::Levels), Json::Field("plain", &Settings::Plain),
                        Json::Field("next", &Settings::Next).OmitAbsent());
  }
};

struct OnOff {
  static void Read(Json::Node node, bool& target) { target = node.Text() == "on"; }
  static void Write(Json::Writer& writer, bool value) { writer.String(value ? "on" : "off"); }
};

struct Grant {
  virtual ~Grant() = default;
  std::string Type;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("type", &Grant::Type)); }
};

struct PasswordGrant : Item, Grant {
  std::vector<Slot> Slots;
  bool Remember = false;
  int Version = 3;
  Json::Object Rest;

  bool IsMany() const { return Count > 1; }

  static constexpr auto JsonFields() {
    // The order here is the order of the output, so Grant's members precede Item's although Item
    // is the first base. Version is written but not read: an input of 9 leaves it at 3. Members
    // that no field claims go to Rest and come last; "many" is claimed, so its input is dropped.
    return Json::Fields(Grant::JsonFields(), Item::JsonFields(), Json::Field("slots", &PasswordGrant::Slots).ByName(),
                        Json::Field("remember", &PasswordGrant::Remember).With<OnOff>(),
                        Json::Field("version", &PasswordGrant::Version).WriteOnly(),
                        Json::Computed("many", &PasswordGrant::IsMany), Json::ExtensionData(&PasswordGrant::Rest));
  }
};

struct Nothing {
  static constexpr auto JsonFields() { return Json::Fields(); }
};

}  // namespace

template <>
struct Json::Converter<std::shared_ptr<Grant>> {
  static void Read(Node node, std::shared_ptr<Grant>& target) {
    // An object without a type name is taken for a PasswordGrant. What follows a comma in the name
    // does not count, so "Game.PasswordGrant, Game" passes too.
    if (node.TypeName().value_or("Game.PasswordGrant") != "Game.PasswordGrant") node.Fail("Unknown class");
    target = node.As<std::shared_ptr<PasswordGrant>>();
  }
  static void Write(Writer& writer, const std::shared_ptr<Grant>& value) { WriteDerived<PasswordGrant>(writer, value); }
};

namespace {

template <typename T>
std::string RoundTrip(std::string_view text, const Json::Options& options = {}) {
  try {
    return Json::Write(Json::Read<T>(text, options), options);
  } catch (const Json::MappingError& error) {
    return error.what();
  }
}

TEST(JsonBinder, AppliesPresenceRulesAndNamesThePathButNotTheValue) {
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so an id must not pass through one.
  // 9223372036854775808 and 2147483648 are each one above the largest int64 and int32.
  for (auto [text, outcome] : Rows<std::string, std::string>{
           {R"({"currency":"","note":null,"other":[{}]})", R"({"id":0,"currency":"","items":null})"},
           {R"({"NOTE":"","ID":"9007199254740993","currency":1.50,"items":[]})",
            R"({"id":9007199254740993,"currency":"1.50","note":"","items":[]})"},
           {R"({})", "The required member 'currency' is missing at $."},
           {R"({"currency":null})", "Null is not allowed at $.currency."},
           {R"({"sku":null})", "Null is not allowed at $.sku."},
           {R"({"id":null})", "Expected an int64 at $.id."},
           {R"({"id":9223372036854775808})", "Expected an int64 at $.id."},
           {R"({"note":{}})", "Expected a string at $.note."},
           {R"({"items":{}})", "Expected an array at $.items."},
           {R"({"items":[{"count":2},{"count":"secret"}]})",
            "Expected an integer that fits int32 at $.items[1].count."},
           {R"({"items":[{"count":2147483648}]})", "Expected an integer that fits int32 at $.items[0].count."},
           {R"({"items":[{"count":1.5}]})", "Expected an integer that fits int32 at $.items[0].count."},
           {R"({"items":[{"place":"Hat"}]})", "Expected an enum member at $.items[0].place."},
           {"null", "Expected an object at $."}})
    EXPECT_EQ(RoundTrip<Order>(text), outcome) << text;

  // Required() binds the writer as well: a default Order has no currency and cannot be written.
  EXPECT_THROW(Json::Write(Order()), Json::MappingError);
  EXPECT_THROW(Json::Read<Order>(""), Json::SyntaxError);
  EXPECT_FALSE(Json::Read<std::optional<Order>>(" "));
  EXPECT_EQ(RoundTrip<Nothing>(R"({"a":1})"), "{}");
}

TEST(JsonBinder, OptionsChangeWhatIsWritten) {
  EXPECT_EQ(Json::Write(Order{.Id = -5, .Currency = "USD"}, {.Int64AsString = true, .OmitAbsent = true}),
            R"({"id":"-5","currency":"USD"})");
  EXPECT_EQ(Json::Write(Item(), {.Indented = true, .Int64AsString = true}), "{\n  \"count\": 1,\n  \"place\": 0\n}");
}

TEST(JsonBinder, FillsARecordOverItsDefaults) {
  Settings settings;
  // Members that the text leaves out keep what they had, so plain ends with count 5 and place 2.
  // The array replaces the default levels. In next, a null empties the string but leaves plain at
  // its defaults.
  Json::ReadInto(R"({"name":"exact","levels":[3],"plain":{"place":2},"next":{"NAME":null,"plain":null}})", settings);
  EXPECT_EQ(Json::Write(settings),
            R"({"Name":"first","name":"exact","levels":[3],"plain":{"count":5,"place":2},)"
            R"("next":{"Name":"","name":"second","levels":[1,2],"plain":{"count":5,"place":0}}})");
}

TEST(JsonBinder, ACycleIsAnError) {
  const auto settings = std::make_shared<Settings>();
  settings->Next = settings;
  EXPECT_THROW(Json::Write(settings), Json::MappingError);
  // The object owns itself through Next, so without this reset it would never be freed.
  settings->Next.reset();
}

TEST(JsonBinder, EnumsTravelAsNumbersOrNames) {
  EXPECT_EQ(RoundTrip<std::vector<Slot>>(R"(["Melee","melee","2",7])"), "[2,2,2,7]");
  EXPECT_EQ(RoundTrip<std::vector<Channel>>(R"([1,"GUEST",7])"), R"(["Email","Guest",7])");
}

TEST(JsonBinder, MapsKeepTheirOrderUnderEveryKindOfKey) {
  using BySlot = OrderedMap<Slot, std::optional<bool>>;
  using ByNumber = OrderedMap<int64_t, int>;
  using ById = OrderedMap<Guid, int>;
  // "melee" and "2" are the same key. The later value replaces the earlier one in its place, so
  // false stands first; 9 has no name and stays a number.
  EXPECT_EQ(RoundTrip<BySlot>(R"({"melee":true,"9":null,"2":false})"), R"({"Melee":false,"9":null})");
  EXPECT_EQ(RoundTrip<BySlot>(R"({"melee":true,"2":false})", {.UniqueNumericKeys = true}),
            "failed to parse json property 2");
  EXPECT_EQ(RoundTrip<BySlot>(R"({"C":true})"), "failed to parse json property C");
  EXPECT_EQ(RoundTrip<ByNumber>(R"({"3":7,"-1":0})"), R"({"3":7,"-1":0})");
  EXPECT_EQ(RoundTrip<ByNumber>(R"({"1.5":7})"), "failed to parse json property 1.5 into int64");
  EXPECT_EQ(RoundTrip<ById>(R"({"0123456789ABCDEF0123456789ABCDEF":1})"),
            R"({"01234567-89ab-cdef-0123-456789abcdef":1})");
}

TEST(JsonBinder, ScalarsSurviveExactly) {
  // 1e-60 is too small for a float and becomes zero, while 1e60 below is too large and is refused.
  EXPECT_EQ(RoundTrip<std::vector<float>>(R"([0.1,6,"NaN",1e-60])"), R"([0.1,6.0,"NaN",0.0])");
  EXPECT_EQ(RoundTrip<float>("1e60"), "Expected a number at $.");
  EXPECT_EQ(RoundTrip<std::vector<Decimal>>(R"([6.90,"1.005"])"), "[6.90,1.005]");
  EXPECT_EQ(RoundTrip<std::vector<bool>>(R"([true,"False"])"), "[true,false]");
  EXPECT_EQ(RoundTrip<std::vector<int>>(R"([3.0," +4 "])"), "[3,4]");
  EXPECT_EQ(RoundTrip<uint64_t>("18446744073709551615"), "18446744073709551615");
  EXPECT_EQ(RoundTrip<DateTime>(R"("2024-05-01T12:30:00.50+08:00")"), R"("2024-05-01T12:30:00.5+08:00")");
  EXPECT_EQ(Json::FromValue<Item>(Json::ToValue(Item{.Count = 4})).Count, 4);
  EXPECT_EQ(Json::Write(Json::Object{{"a", Json::Array{1, "b"}}}), R"({"a":[1,"b"]})");
}

TEST(JsonBinder, DerivedRecordsCombineListsConvertersAndExtensionData) {
  using Grants = std::vector<std::shared_ptr<Grant>>;
  EXPECT_EQ(
      RoundTrip<Grants>(R"([{"x":[1],"type":"Password","count":2,"slots":[2],"remember":"on","version":9,"many":0}])"),
      R"([{"type":"Password","count":2,"place":0,"slots":["Melee"],"remember":"on","version":3,"many":true,"x":[1]}])");
  EXPECT_NO_THROW(Json::Read<Grants>(R"([{"$type":"Game.PasswordGrant, Game"}])"));
  EXPECT_EQ(RoundTrip<Grants>(R"([{"$type":"Game.Shell"}])"), "Unknown class at $[0].");
  // The object is a plain Grant, which the converter cannot write as a PasswordGrant.
  EXPECT_THROW(Json::Write(std::make_shared<Grant>()), Json::MappingError);
}

}  // namespace
}  // namespace Tavimor
