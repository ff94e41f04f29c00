/*
 * Holds the JSON texts that the client tests send, answer with and compare against. One constant
 * can be the expected request, the reply and the text that a parsed value must be written back to,
 * so spacing, member order and the form of numbers all count. Numbers mostly rise through a
 * sample, so that two swapped members show up as a difference.
 */
#pragma once

// Each wire type with every member filled, exactly as it is written.
namespace Tavimor::Marrowglen::Game::V1::Samples {

constexpr const char* kFetchRequest = R"({"dateTimeUtcOffsetOfMinutes":2})";
// Names mix capital and small first letters and must stay exactly as spelled. Number keys are in
// quotes, as JSON demands, while EquipItems and GuideState are keyed by words. 0.1 has no exact
// float form, so it comes back as 0.1 only if the writer picks the shortest text for that float.
constexpr const char* kApiPlayerData =
    R"({"CurUsingActorID":2,"InGameData":{"StartLevel":4,"SubLevel":5,"gameSeed":"s6","Hp":7,"Soul":8,)"
    R"("CurAttrLevel":9,"CurExp":10,"DiamondCount":11,"CollectTreasureDict":{"12":13},"collectTreasureList":[15],)"
    R"("InventoryItems":{"EquipItems":{"Accessory9":{"Gid":"s19","Item":{"ItemId":21,"DropCount":22,"Level":23,)"
    R"("ItemKey":24}}},"BagItems":[{"Gid":"s27","Item":{"ItemId":29,"DropCount":30,"Level":31,"ItemKey":32}}]},)"
    R"("meleeUpgradeConfigs":{"33":34},"gunUpgradeConfigs":{"35":36},"skillUpgradeConfigs":{"37":38},"MaxCombo":39,)"
    R"("BattleTime":0.1,"KillEnemyCount":41,"KillBossCount":42,"DestoryPassiveList":["s44"]},)"
    R"("GuideState":{"UnlockActor":true},"NPCTalk":{"47":48},"Currencies":{"FishCoin":50,"TalentPoint":51,)"
    R"("NormalPiece":52,"ElitePiece":53,"EpicPiece":54,"PassivePiece":55},"ActorDatas":{"56":{"actorID":58,)"
    R"("curTalentID":{"curMeleeID":60,"curGunID":61,"curSkillID":62,"curPassiveIDs":[64]},"allUnlockTalent":[66],)"
    R"("allAttrLv":[68],"CurSkinID":69}},"ClearLevel":{"70":{"levelState":2,"LevelId":73,"ClearTimes":[75],)"
    R"("Layer":76}},"Killboss":{"77":{"BossId":79,"KillTimes":80,"ActorId":81}},"UnlockedActor":[83],)"
    R"("UnlockedNpc":{"84":85},"UnlockedPassive":{"86":87},"UnlockedEnemyActor":{"88":89},)"
    R"("LevelState":{"90":{"levelState":2,"LevelId":93,"ClearTimes":[95],"Layer":96}},)"
    R"("PassiveItemStore":{"97":{"ItemId":99,"DropCount":100,"Level":101,"ItemKey":102}},)"
    R"("InventoryItems":{"EquipItems":{"Accessory9":{"Gid":"s106","Item":{"ItemId":108,"DropCount":109,"Level":110,)"
    R"("ItemKey":111}}},"BagItems":[{"Gid":"s114","Item":{"ItemId":116,"DropCount":117,"Level":118,)"
    R"("ItemKey":119}}]},"CheckDelayTime":"2024-05-01T12:30:00.25+08:00","LostPassives":[122],)"
    R"("BattlePassProgress":{"isVIP":true,"AllExp":125,"NormalRewardState":{"126":127},)"
    R"("VIPRewardState":{"128":129},"DelayExp":130,"BattlePassTime":["2024-05-01T12:30:00.25+08:00"]},)"
    R"("DelayRewardState":[2],"DelayUpdateState":{"135":true},"DelayTaskProgress":{"k137":{"cfgIds":[140],)"
    R"("type":"s141","targetTimes":[143],"triggeredTimes":144,"isCompleted":{"145":true}}},)"
    R"("SessionTaskProgress":{"k147":{"cfgIds":[150],"type":"s151","targetTimes":[153],"triggeredTimes":154,)"
    R"("isCompleted":{"155":true}}},"ADTimes":157,"FirstChargeState":{"k158":true},"SkinList":[161],)"
    R"("ActorGuaranteedCount":162})";
constexpr const char* kCurrencies =
    R"({"FishCoin":2,"TalentPoint":3,"NormalPiece":4,"ElitePiece":5,"EpicPiece":6,"PassivePiece":7})";
// SaveActorData sends this text and gets it back, so one row checks it as a body and as a reply.
constexpr const char* kActorData =
    R"({"actorID":2,"curTalentID":{"curMeleeID":4,"curGunID":5,"curSkillID":6,"curPassiveIDs":[8]},)"
    R"("allUnlockTalent":[10],"allAttrLv":[12],"CurSkinID":13})";
constexpr const char* kIds = R"([2])";
constexpr const char* kLevelsById = R"({"1":{"levelState":2,"LevelId":4,"ClearTimes":[6],"Layer":7}})";
constexpr const char* kCounts = R"({"1":2})";
// An object around one number, unlike the bare number in kNumber. A call given nullopt sends null
// in its place.
constexpr const char* kIntClass = R"({"value":2})";
// The text equals kCounts, but it is the body of UnlockLevel, so either can change without
// touching the other's rows.
constexpr const char* kLevelStates = R"({"1":2})";
// Its lists must all hold something: one left unset is not written, as AbsentEmptyAndNullStayApart
// shows, and would go unchecked.
constexpr const char* kClearLevelData =
    R"({"levelID":2,"actorID":3,"killBossID":[5],"layer":6,"endPassive":[8],"enemiesId":[10],)"
    R"("DestoryPassiveGid":["s12"],"GashaponList":[{"ItemId":15,"DropCount":16,"Level":17,"ItemKey":18}],)"
    R"("isClear":true})";
constexpr const char* kEndLevelData =
    R"({"GashaponReward":{"2":{"ItemId":4,"DropCount":5,"Level":6,"ItemKey":7}},)"
    R"("ClearLevelReward":{"8":{"ItemId":10,"DropCount":11,"Level":12,"ItemKey":13}}})";
// The same members in the same order as InGameData in kApiPlayerData, with other numbers, so a
// member added to one belongs in the other as well.
constexpr const char* kInGameLevelData =
    R"({"StartLevel":2,"SubLevel":3,"gameSeed":"s4","Hp":5,"Soul":6,"CurAttrLevel":7,"CurExp":8,"DiamondCount":9,)"
    R"("CollectTreasureDict":{"10":11},"collectTreasureList":[13],)"
    R"("InventoryItems":{"EquipItems":{"Accessory9":{"Gid":"s17","Item":{"ItemId":19,"DropCount":20,"Level":21,)"
    R"("ItemKey":22}}},"BagItems":[{"Gid":"s25","Item":{"ItemId":27,"DropCount":28,"Level":29,"ItemKey":30}}]},)"
    R"("meleeUpgradeConfigs":{"31":32},"gunUpgradeConfigs":{"33":34},"skillUpgradeConfigs":{"35":36},"MaxCombo":37,)"
    R"("BattleTime":0.1,"KillEnemyCount":39,"KillBossCount":40,"DestoryPassiveList":["s42"]})";
// Items keyed by a quoted number; kItemList has the same item shape in a plain list.
constexpr const char* kItemsById = R"({"1":{"ItemId":3,"DropCount":4,"Level":5,"ItemKey":6}})";
constexpr const char* kInventoryItems =
    R"({"EquipItems":{"Accessory9":{"Gid":"s4","Item":{"ItemId":6,"DropCount":7,"Level":8,"ItemKey":9}}},)"
    R"("BagItems":[{"Gid":"s12","Item":{"ItemId":14,"DropCount":15,"Level":16,"ItemKey":17}}]})";
// Both members are filled here. The compression test leaves InventoryItems unset and counts on its
// absence from the body.
constexpr const char* kChangeItemsData =
    R"({"StoreValue":["s3"],"InventoryItems":{"EquipItems":{"Accessory9":{"Gid":"s7","Item":{"ItemId":9,)"
    R"("DropCount":10,"Level":11,"ItemKey":12}}},"BagItems":[{"Gid":"s15","Item":{"ItemId":17,"DropCount":18,)"
    R"("Level":19,"ItemKey":20}}]}})";
constexpr const char* kPassiveItemData =
    R"({"StoreItems":{"2":{"ItemId":4,"DropCount":5,"Level":6,"ItemKey":7}},)"
    R"("InventoryItems":{"EquipItems":{"Accessory9":{"Gid":"s11","Item":{"ItemId":13,"DropCount":14,"Level":15,)"
    R"("ItemKey":16}}},"BagItems":[{"Gid":"s19","Item":{"ItemId":21,"DropCount":22,"Level":23,"ItemKey":24}}]}})";
constexpr const char* kItemList = R"([{"ItemId":3,"DropCount":4,"Level":5,"ItemKey":6}])";
constexpr const char* kBoolClass = R"({"value":true})";
// A list of maps from a text key to the progress of a task, in which isCompleted is again a map,
// from a quoted number to a flag.
constexpr const char* kTaskProgressLists =
    R"([{"k2":{"cfgIds":[5],"type":"s6","targetTimes":[8],"triggeredTimes":9,"isCompleted":{"10":true}}}])";
// The key is a word, which the tests look up as GuideState::UnlockActor.
constexpr const char* kGuides = R"({"UnlockActor":true})";
constexpr const char* kNumber = R"(1)";
constexpr const char* kRewardStates = R"([2])";
// Answers the gift code call and the mail box call alike, so an edit here affects both rows.
constexpr const char* kClaimAttachmentsReply = R"({"attachments":[{"ItemId":4,"DropCount":5,"Level":6,"ItemKey":7}]})";
constexpr const char* kNotifyPaidItemsReply = R"({"items":[{"count":4,"currentCount":5,"propId":"s6"}]})";

}  // namespace Tavimor::Marrowglen::Game::V1::Samples
