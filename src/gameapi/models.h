/*
 * Holds the values that the game and its server exchange as JSON. Each struct pairs its data
 * members with a static JsonFields table, which ties a key to a pointer to member, so one table
 * describes the type for the JSON code. The small structs nest in larger ones, up to
 * ApiPlayerData, which gathers most of them into the player record. The structs check nothing
 * themselves: ranges, matching list lengths and agreement between parts are left to whoever fills
 * or reads them. A new member needs an entry in its struct's table as well, or it does not travel.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe/enum.hpp>

#include "base/date_time.h"
#include "base/json/fields.h"
#include "base/ordered_map.h"

// What the game server sends and takes: plain values, whose meaning is the game's. An absent member is left out of the
// JSON and an absent element is written as null. Enums travel as numbers, and by name where they key a map. The
// server relies on each key as it is spelt here.
namespace Tavimor::Marrowglen::Game::V1 {

// The numbers are explicit and leave gaps, 3 to 9 and 13 to 18, so counting from None to
// Accessory9 passes through values that have no enumerator.
enum class EquipType : int32_t {
  None = 0,
  Range = 1,
  Melee = 2,
  Active = 10,
  Active2 = 11,
  Active3 = 12,
  Active_Max = 19,
  Accessory1 = 20,
  Accessory2 = 21,
  Accessory3 = 22,
  Accessory4 = 23,
  Accessory5 = 24,
  Accessory6 = 25,
  Accessory7 = 26,
  Accessory8 = 27,
  Accessory9 = 28,
};
// Gives the enumerators names at run time. EquipItems is keyed by this enum, so its keys are these
// names: Accessory1 is written as "Accessory1" and not as "20". An enumerator added above must be
// added here too, or it has no name to be written with, and renaming one changes the JSON.
BOOST_DESCRIBE_ENUM(EquipType, None, Range, Melee, Active, Active2, Active3, Active_Max, Accessory1, Accessory2,
                    Accessory3, Accessory4, Accessory5, Accessory6, Accessory7, Accessory8, Accessory9)

enum class GuideState : int32_t { None = 0, GuideRoom = 1, Map = 2, BuffRoom = 3, Talent = 4, UnlockActor = 5 };
// Keys the guide map in ApiPlayerData and the reply of SaveFinishedGuideAsync, so the names listed
// here are part of the JSON, as in {"GuideRoom":true}. The macro has to stand in the enum's own
// namespace, where Boost.Describe finds the description by argument-dependent lookup.
BOOST_DESCRIBE_ENUM(GuideState, None, GuideRoom, Map, BuffRoom, Talent, UnlockActor)

enum class LevelState : int32_t { Locked = 0, UnLocked = 1, NewUnLocked = 2 };
// In these models and in the body of UnlockLevelAsync the enum is a map's value or a member, not a
// key, so it is the numbers that travel. Renumbering an enumerator changes what is sent: level 3
// as UnLocked goes out as {"3":1}.
BOOST_DESCRIBE_ENUM(LevelState, Locked, UnLocked, NewUnLocked)

enum class RewardState : int32_t { Locked = 0, CanReceive = 1, Received = 2 };
// Used as a list element, so the numbers travel and must keep their values; Locked is 0 and is
// therefore what a value-initialized state holds.
BOOST_DESCRIBE_ENUM(RewardState, Locked, CanReceive, Received)

/// The talents that an actor has in use.
struct CurTalentID {
  // The first three are plain integers with no absent state, so an unset ID reads as 0. The
  // passive IDs can be absent as a whole.
  int32_t CurMeleeID = 0;
  int32_t CurGunID = 0;
  int32_t CurSkillID = 0;
  // Absent and empty differ: an absent list drops the key from the JSON, while an empty one is
  // written as [].
  std::optional<std::vector<int32_t>> CurPassiveIDs;

  // The string is what travels, and the member pointer only says where the value lives. A member
  // can be renamed together with its pointer without changing the JSON, but a changed string
  // breaks the exchange with the server.
  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("curMeleeID", &CurTalentID::CurMeleeID),
                        Json::Field("curGunID", &CurTalentID::CurGunID),
                        Json::Field("curSkillID", &CurTalentID::CurSkillID),
                        Json::Field("curPassiveIDs", &CurTalentID::CurPassiveIDs).OmitAbsent());
  }
};

/// One actor's record.
struct ActorData {
  int32_t ActorID = 0;
  // The type is written with V1:: because the member has the same name and hides the type inside
  // this struct. The other members named after their type do the same.
  std::optional<V1::CurTalentID> CurTalentID;
  std::optional<std::vector<int32_t>> AllUnlockTalent;
  std::optional<std::vector<int32_t>> AllAttrLv;
  int32_t CurSkinID = 0;

  static constexpr auto JsonFields() {
    // The keys do not follow one letter case: "CurSkinID" starts with a capital beside "actorID".
    // Copy a key from the table and do not derive it from its neighbours.
    return Json::Fields(
        Json::Field("actorID", &ActorData::ActorID), Json::Field("curTalentID", &ActorData::CurTalentID).OmitAbsent(),
        Json::Field("allUnlockTalent", &ActorData::AllUnlockTalent).OmitAbsent(),
        Json::Field("allAttrLv", &ActorData::AllAttrLv).OmitAbsent(), Json::Field("CurSkinID", &ActorData::CurSkinID));
  }
};

// A count of kills for one boss and one actor. ApiPlayerData keeps these in a map by integer, and
// BossId is stored in the value as well, so code that builds an entry must fill both.
struct KillBoss {
  int32_t BossId = 0;
  int32_t KillTimes = 0;
  int32_t ActorId = 0;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("BossId", &KillBoss::BossId), Json::Field("KillTimes", &KillBoss::KillTimes),
                        Json::Field("ActorId", &KillBoss::ActorId));
  }
};

// The balances are six integers of one type. Brace initialization fills them in declaration order,
// so swapping two members changes the meaning of such code without a compile error.
struct Currencies {
  int32_t FishCoin = 0;
  int32_t TalentPoint = 0;
  int32_t NormalPiece = 0;
  int32_t ElitePiece = 0;
  int32_t EpicPiece = 0;
  int32_t PassivePiece = 0;

  static constexpr auto JsonFields() {
    return Json::Fields(
        Json::Field("FishCoin", &Currencies::FishCoin), Json::Field("TalentPoint", &Currencies::TalentPoint),
        Json::Field("NormalPiece", &Currencies::NormalPiece), Json::Field("ElitePiece", &Currencies::ElitePiece),
        Json::Field("EpicPiece", &Currencies::EpicPiece), Json::Field("PassivePiece", &Currencies::PassivePiece));
  }
};

// Used both for the replies of the level calls and for two maps in ApiPlayerData. LevelId is part
// of the value, so it can be read without the map's key.
struct LevelData {
  // The empty braces give 0, which is Locked, so a new LevelData starts out locked.
  V1::LevelState LevelState{};
  int32_t LevelId = 0;
  // A list and not a single count, and it may be absent: test the optional, then the size, before
  // indexing.
  std::optional<std::vector<int32_t>> ClearTimes;
  int32_t Layer = 0;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("levelState", &LevelData::LevelState), Json::Field("LevelId", &LevelData::LevelId),
                        Json::Field("ClearTimes", &LevelData::ClearTimes).OmitAbsent(),
                        Json::Field("Layer", &LevelData::Layer));
  }
};

// One item entry, shared by rewards, shop replies, the store, the inventory and claimed
// attachments. Four integers in a row make the order matter: ItemCount{1001, 2} sets ItemId to
// 1001 and DropCount to 2, and leaves Level and ItemKey at 0.
struct ItemCount {
  int32_t ItemId = 0;
  int32_t DropCount = 0;
  int32_t Level = 0;
  int32_t ItemKey = 0;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("ItemId", &ItemCount::ItemId), Json::Field("DropCount", &ItemCount::DropCount),
                        Json::Field("Level", &ItemCount::Level), Json::Field("ItemKey", &ItemCount::ItemKey));
  }
};

// Joins a string Gid to an ItemCount. Either can be absent without the other, so an entry that
// exists may still have no Item to read.
struct InventoryItemID {
  std::optional<std::string> Gid;
  std::optional<ItemCount> Item;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("Gid", &InventoryItemID::Gid).OmitAbsent(),
                        Json::Field("Item", &InventoryItemID::Item).OmitAbsent());
  }
};

// What is equipped, by slot, and what lies in the bag. The two are absent independently, and an
// inventory with both absent is written as {}.
struct InventoryItems {
  // A slot can be missing from the map or be present with an absent value, written as null. Code
  // that asks whether a slot is filled has to handle both.
  std::optional<OrderedMap<EquipType, std::optional<InventoryItemID>>> EquipItems;
  // An absent element keeps its place in the list: in [item, null, item] the second item is still
  // at index 2. Dropping the nulls would shift the later positions.
  std::optional<std::vector<std::optional<InventoryItemID>>> BagItems;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("EquipItems", &InventoryItems::EquipItems).OmitAbsent(),
                        Json::Field("BagItems", &InventoryItems::BagItems).OmitAbsent());
  }
};

/// The state of a level in play.
struct InGameLevelData {
  int32_t StartLevel = 0;
  int32_t SubLevel = 0;
  // The seed is a string, so it must be kept as text; turning it into a number and back could lose
  // leading zeros.
  std::optional<std::string> GameSeed;
  int32_t Hp = 0;
  int32_t Soul = 0;
  int32_t CurAttrLevel = 0;
  int32_t CurExp = 0;
  int32_t DiamondCount = 0;
  std::optional<OrderedMap<int32_t, int32_t>> CollectTreasureDict;
  std::optional<std::vector<int32_t>> CollectTreasureList;
  // A separate value from ApiPlayerData::InventoryItems, though of the same type. Changing one
  // leaves the other as it was, so a caller must choose which of the two it means.
  std::optional<V1::InventoryItems> InventoryItems;
  std::optional<OrderedMap<int32_t, int32_t>> MeleeUpgradeConfigs;
  std::optional<OrderedMap<int32_t, int32_t>> GunUpgradeConfigs;
  std::optional<OrderedMap<int32_t, int32_t>> SkillUpgradeConfigs;
  int32_t MaxCombo = 0;
  // A float represents every whole number only up to 16,777,216, so compare times with a tolerance
  // and do not use them as keys.
  float BattleTime = 0;
  int32_t KillEnemyCount = 0;
  int32_t KillBossCount = 0;
  std::optional<std::vector<std::optional<std::string>>> DestoryPassiveList;

  static constexpr auto JsonFields() {
    // Keys of similar members differ in case here, such as "CollectTreasureDict" and
    // "collectTreasureList". The member names are all capitalized and so do not show which
    // spelling the server expects.
    return Json::Fields(
        Json::Field("StartLevel", &InGameLevelData::StartLevel), Json::Field("SubLevel", &InGameLevelData::SubLevel),
        Json::Field("gameSeed", &InGameLevelData::GameSeed).OmitAbsent(), Json::Field("Hp", &InGameLevelData::Hp),
        Json::Field("Soul", &InGameLevelData::Soul), Json::Field("CurAttrLevel", &InGameLevelData::CurAttrLevel),
        Json::Field("CurExp", &InGameLevelData::CurExp), Json::Field("DiamondCount", &InGameLevelData::DiamondCount),
        Json::Field("CollectTreasureDict", &InGameLevelData::CollectTreasureDict).OmitAbsent(),
        Json::Field("collectTreasureList", &InGameLevelData::CollectTreasureList).OmitAbsent(),
        Json::Field("InventoryItems", &InGameLevelData::InventoryItems).OmitAbsent(),
        Json::Field("meleeUpgradeConfigs", &InGameLevelData::MeleeUpgradeConfigs).OmitAbsent(),
        Json::Field("gunUpgradeConfigs", &InGameLevelData::GunUpgradeConfigs).OmitAbsent(),
        Json::Field("skillUpgradeConfigs", &InGameLevelData::SkillUpgradeConfigs).OmitAbsent(),
        Json::Field("MaxCombo", &InGameLevelData::MaxCombo), Json::Field("BattleTime", &InGameLevelData::BattleTime),
        Json::Field("KillEnemyCount", &InGameLevelData::KillEnemyCount),
        Json::Field("KillBossCount", &InGameLevelData::KillBossCount),
        Json::Field("DestoryPassiveList", &InGameLevelData::DestoryPassiveList).OmitAbsent());
  }
};

/// How a level ended, as the game reports it.
struct ClearLevelData {
  // The key for this member is "levelID", while LevelData uses "LevelId". The two structs are not
  // interchangeable in JSON even where they hold the same ID.
  int32_t LevelID = 0;
  int32_t ActorID = 0;
  std::optional<std::vector<int32_t>> KillBossID;
  int32_t Layer = 0;
  std::optional<std::vector<int32_t>> EndPassive;
  std::optional<std::vector<int32_t>> EnemiesId;
  std::optional<std::vector<std::optional<std::string>>> DestoryPassiveGid;
  // A list, so the same ItemId may occur more than once, and an element may be absent. The
  // matching GashaponReward in the reply is a map by integer instead.
  std::optional<std::vector<std::optional<ItemCount>>> GashaponList;
  bool IsClear = false;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("levelID", &ClearLevelData::LevelID),
                        Json::Field("actorID", &ClearLevelData::ActorID),
                        Json::Field("killBossID", &ClearLevelData::KillBossID).OmitAbsent(),
                        Json::Field("layer", &ClearLevelData::Layer),
                        Json::Field("endPassive", &ClearLevelData::EndPassive).OmitAbsent(),
                        Json::Field("enemiesId", &ClearLevelData::EnemiesId).OmitAbsent(),
                        Json::Field("DestoryPassiveGid", &ClearLevelData::DestoryPassiveGid).OmitAbsent(),
                        Json::Field("GashaponList", &ClearLevelData::GashaponList).OmitAbsent(),
                        Json::Field("isClear", &ClearLevelData::IsClear));
  }
};

/// What the server gives for a level that ended.
struct EndLevelData {
  // Absent means that the reply had no such member, and an empty map means that it had one with
  // nothing in it. Both leave nothing to hand out, but only the map can be iterated without a test
  // first.
  std::optional<OrderedMap<int32_t, std::optional<ItemCount>>> GashaponReward;
  std::optional<OrderedMap<int32_t, std::optional<ItemCount>>> ClearLevelReward;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("GashaponReward", &EndLevelData::GashaponReward).OmitAbsent(),
                        Json::Field("ClearLevelReward", &EndLevelData::ClearLevelReward).OmitAbsent());
  }
};

// Holds one experience total, a second amount in DelayExp, and separate reward maps for the normal
// and VIP tracks.
struct BattlePassProgress {
  bool IsVIP = false;
  int32_t AllExp = 0;
  // The values are plain integers and not RewardState. Comparing one with an enumerator needs a
  // cast, and the compiler does not check that the number is a known state.
  std::optional<OrderedMap<int32_t, int32_t>> NormalRewardState;
  std::optional<OrderedMap<int32_t, int32_t>> VIPRewardState;
  int32_t DelayExp = 0;
  // The type does not fix how many times the list holds, so check its size before reading a given
  // position.
  std::optional<std::vector<DateTime>> BattlePassTime;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("isVIP", &BattlePassProgress::IsVIP),
                        Json::Field("AllExp", &BattlePassProgress::AllExp),
                        Json::Field("NormalRewardState", &BattlePassProgress::NormalRewardState).OmitAbsent(),
                        Json::Field("VIPRewardState", &BattlePassProgress::VIPRewardState).OmitAbsent(),
                        Json::Field("DelayExp", &BattlePassProgress::DelayExp),
                        Json::Field("BattlePassTime", &BattlePassProgress::BattlePassTime).OmitAbsent());
  }
};

// Progress on a task, reached through a string key in ApiPlayerData and in the task calls. There
// is one TriggeredTimes for the whole entry, while IDs, targets and completion flags can be
// several.
struct TaskProgress {
  std::optional<std::vector<int32_t>> CfgIds;
  std::optional<std::string> Type;
  // Nothing ties the length of this list to that of CfgIds, so compare the sizes before using an
  // index from one in the other.
  std::optional<std::vector<int32_t>> TargetTimes;
  int32_t TriggeredTimes = 0;
  // A missing key and a key with false are different entries; look the key up instead of counting
  // the map's size as completed targets.
  std::optional<OrderedMap<int32_t, bool>> IsCompleted;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("cfgIds", &TaskProgress::CfgIds).OmitAbsent(),
                        Json::Field("type", &TaskProgress::Type).OmitAbsent(),
                        Json::Field("targetTimes", &TaskProgress::TargetTimes).OmitAbsent(),
                        Json::Field("triggeredTimes", &TaskProgress::TriggeredTimes),
                        Json::Field("isCompleted", &TaskProgress::IsCompleted).OmitAbsent());
  }
};

/// The whole player record.
struct ApiPlayerData {
  int32_t CurUsingActorID = 0;
  std::optional<InGameLevelData> InGameData;
  // Keys are written as enumerator names, unlike the integer-keyed maps around it: {"Talent":true}
  // here, but {"4":1} for a map such as NPCTalk.
  std::optional<OrderedMap<V1::GuideState, bool>> GuideState;
  std::optional<OrderedMap<int32_t, int32_t>> NPCTalk;
  std::optional<V1::Currencies> Currencies;
  std::optional<OrderedMap<int32_t, std::optional<ActorData>>> ActorDatas;
  // Has the same type as the LevelState map below, so the compiler does not notice if the two are
  // swapped.
  std::optional<OrderedMap<int32_t, std::optional<LevelData>>> ClearLevel;
  std::optional<OrderedMap<int32_t, std::optional<KillBoss>>> Killboss;
  std::optional<std::vector<int32_t>> UnlockedActor;
  std::optional<OrderedMap<int32_t, int32_t>> UnlockedNpc;
  std::optional<OrderedMap<int32_t, int32_t>> UnlockedPassive;
  std::optional<OrderedMap<int32_t, int32_t>> UnlockedEnemyActor;
  // Despite sharing the enum's name, this maps an integer to a whole LevelData; the enum value is
  // the LevelState member inside it.
  std::optional<OrderedMap<int32_t, std::optional<LevelData>>> LevelState;
  std::optional<OrderedMap<int32_t, std::optional<ItemCount>>> PassiveItemStore;
  std::optional<V1::InventoryItems> InventoryItems;
  // Not optional, so it has no absent state and its table entry has no OmitAbsent().
  DateTime CheckDelayTime;
  std::optional<std::vector<int32_t>> LostPassives;
  std::optional<V1::BattlePassProgress> BattlePassProgress;
  std::optional<std::vector<RewardState>> DelayRewardState;
  std::optional<OrderedMap<int32_t, bool>> DelayUpdateState;
  std::optional<OrderedMap<std::string, std::optional<TaskProgress>>> DelayTaskProgress;
  // Same type as DelayTaskProgress, keyed by string. Both the map and each TaskProgress in it can
  // be absent, so two tests come before a field is read.
  std::optional<OrderedMap<std::string, std::optional<TaskProgress>>> SessionTaskProgress;
  int32_t ADTimes = 0;
  std::optional<OrderedMap<std::string, bool>> FirstChargeState;
  std::optional<std::vector<int32_t>> SkinList;
  int32_t ActorGuaranteedCount = 0;

  // The optional members carry OmitAbsent(), and the four plain ones do not. A new optional member
  // needs it as well to be left out when absent, as the others are.
  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("CurUsingActorID", &ApiPlayerData::CurUsingActorID),
                        Json::Field("InGameData", &ApiPlayerData::InGameData).OmitAbsent(),
                        Json::Field("GuideState", &ApiPlayerData::GuideState).OmitAbsent(),
                        Json::Field("NPCTalk", &ApiPlayerData::NPCTalk).OmitAbsent(),
                        Json::Field("Currencies", &ApiPlayerData::Currencies).OmitAbsent(),
                        Json::Field("ActorDatas", &ApiPlayerData::ActorDatas).OmitAbsent(),
                        Json::Field("ClearLevel", &ApiPlayerData::ClearLevel).OmitAbsent(),
                        Json::Field("Killboss", &ApiPlayerData::Killboss).OmitAbsent(),
                        Json::Field("UnlockedActor", &ApiPlayerData::UnlockedActor).OmitAbsent(),
                        Json::Field("UnlockedNpc", &ApiPlayerData::UnlockedNpc).OmitAbsent(),
                        Json::Field("UnlockedPassive", &ApiPlayerData::UnlockedPassive).OmitAbsent(),
                        Json::Field("UnlockedEnemyActor", &ApiPlayerData::UnlockedEnemyActor).OmitAbsent(),
                        Json::Field("LevelState", &ApiPlayerData::LevelState).OmitAbsent(),
                        Json::Field("PassiveItemStore", &ApiPlayerData::PassiveItemStore).OmitAbsent(),
                        Json::Field("InventoryItems", &ApiPlayerData::InventoryItems).OmitAbsent(),
                        Json::Field("CheckDelayTime", &ApiPlayerData::CheckDelayTime),
                        Json::Field("LostPassives", &ApiPlayerData::LostPassives).OmitAbsent(),
                        Json::Field("BattlePassProgress", &ApiPlayerData::BattlePassProgress).OmitAbsent(),
                        Json::Field("DelayRewardState", &ApiPlayerData::DelayRewardState).OmitAbsent(),
                        Json::Field("DelayUpdateState", &ApiPlayerData::DelayUpdateState).OmitAbsent(),
                        Json::Field("DelayTaskProgress", &ApiPlayerData::DelayTaskProgress).OmitAbsent(),
                        Json::Field("SessionTaskProgress", &ApiPlayerData::SessionTaskProgress).OmitAbsent(),
                        Json::Field("ADTimes", &ApiPlayerData::ADTimes),
                        Json::Field("FirstChargeState", &ApiPlayerData::FirstChargeState).OmitAbsent(),
                        Json::Field("SkinList", &ApiPlayerData::SkinList).OmitAbsent(),
                        Json::Field("ActorGuaranteedCount", &ApiPlayerData::ActorGuaranteedCount));
  }
};

/// The store and the inventory after items have moved between them.
struct PassiveItemData {
  // Keyed by integer, whereas a ChangeItemsData request lists strings in StoreValue, so a
  // requested value cannot be used directly as a key here.
  std::optional<OrderedMap<int32_t, std::optional<ItemCount>>> StoreItems;
  std::optional<V1::InventoryItems> InventoryItems;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("StoreItems", &PassiveItemData::StoreItems).OmitAbsent(),
                        Json::Field("InventoryItems", &PassiveItemData::InventoryItems).OmitAbsent());
  }
};

/// Items that move between the store and the inventory.
struct ChangeItemsData {
  // Request counterpart of PassiveItemData: both carry an inventory, but this side gives the store
  // part as a list of strings, in which an element can be null.
  std::optional<std::vector<std::optional<std::string>>> StoreValue;
  std::optional<V1::InventoryItems> InventoryItems;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("StoreValue", &ChangeItemsData::StoreValue).OmitAbsent(),
                        Json::Field("InventoryItems", &ChangeItemsData::InventoryItems).OmitAbsent());
  }
};

/// An operation's one integer argument.
struct IntClass {
  // Sent as an object, so 7 goes out as {"value":7}. A default IntClass still sends {"value":0},
  // while an absent Body sends null.
  int32_t Value = 0;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("value", &IntClass::Value)); }
};

/// An operation's one flag in reply.
struct BoolClass {
  // A default BoolClass is equal to a reply of false, so the value alone does not show that a
  // reply was received.
  bool Value = false;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("value", &BoolClass::Value)); }
};

// Carries the offset in minutes and not in hours, so five and a half hours is 330.
struct FetchRequest {
  int32_t DateTimeUtcOffsetOfMinutes = 0;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("dateTimeUtcOffsetOfMinutes", &FetchRequest::DateTimeUtcOffsetOfMinutes));
  }
};

// Shared by the gift code and mailbox claims. The attachments form a list and not a map, so two
// entries with the same ItemId stay separate and their DropCounts have to be added.
struct ClaimAttachmentsReply {
  std::optional<std::vector<std::optional<ItemCount>>> Attachments;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("attachments", &ClaimAttachmentsReply::Attachments).OmitAbsent());
  }
};

// Identifies its item by a string PropId, unlike ItemCount with its integer ItemId, so the two
// cannot be compared without a mapping from one to the other. PropId can be absent even when the
// counts are set.
struct ItemNotifyPayload {
  int32_t Count = 0;
  int32_t CurrentCount = 0;
  std::optional<std::string> PropId;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("count", &ItemNotifyPayload::Count),
                        Json::Field("currentCount", &ItemNotifyPayload::CurrentCount),
                        Json::Field("propId", &ItemNotifyPayload::PropId).OmitAbsent());
  }
};

// Both the list and each payload in it can be absent, so test Items first and then each element.
struct NotifyPaidItemsReply {
  std::optional<std::vector<std::optional<ItemNotifyPayload>>> Items;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("items", &NotifyPaidItemsReply::Items).OmitAbsent());
  }
};

/// The body of a reply with status 400 or 401.
struct ErrorResponse {
  int32_t Error = 0;
  std::optional<std::string> Msg;
  // A detail can be listed under its key with a null text, so test each value as well as the map
  // before building a message from it.
  std::optional<OrderedMap<std::string, std::optional<std::string>>> Errordetails;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("error", &ErrorResponse::Error),
                        Json::Field("msg", &ErrorResponse::Msg).OmitAbsent(),
                        Json::Field("errordetails", &ErrorResponse::Errordetails).OmitAbsent());
  }
};

}  // namespace Tavimor::Marrowglen::Game::V1
