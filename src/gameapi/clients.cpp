#include "gameapi/clients.h"

#include "base/json/json.h"

namespace Tavimor::Marrowglen::Game::V1 {

namespace Rest = Services::Core::Rest;

GameClient::GameClient(std::string baseUrl, std::shared_ptr<Http::Client> httpClient)
    : RestClient(std::move(baseUrl), std::move(httpClient),
                 {.Offline = Rest::OfflineCheck::None,
                  .CompressesRequests = true,
                  .WrapsSendFailures = false,
                  .Errors = Rest::ErrorModel::Of<ApiException, ApiExceptionOf<ErrorResponse>, ErrorResponse>()}) {}

Task<ApiPlayerData> PlayerDataClient::FetchAsync(const Body<FetchRequest>& body, CancellationToken token) const {
  return Post<ApiPlayerData>("/PlayerData/Fetch", body, token);
}

Task<Currencies> PlayerDataClient::FetchCurrenciesAsync(CancellationToken token) const {
  return Post<Currencies>("/PlayerData/FetchCurrencies", token);
}

Task<ActorData> PlayerDataClient::FetchActorDataAsync(std::optional<int32_t> actorID, CancellationToken token) const {
  return Post<ActorData>(Rest::Endpoint("/PlayerData/FetchActorData").Query("actorID", actorID), token);
}

Task<std::vector<int32_t>> PlayerDataClient::FetchUnlockedActorIDsAsync(CancellationToken token) const {
  return Post<std::vector<int32_t>>("/PlayerData/FetchUnlockedActorIDs", token);
}

Task<LevelsById> PlayerDataClient::FetchLevelStateAsync(CancellationToken token) const {
  return Post<LevelsById>("/PlayerData/FetchLevelState", token);
}

Task<OrderedMap<int32_t, int32_t>> PlayerDataClient::FetchUnlockedPassiveAsync(CancellationToken token) const {
  return Post<OrderedMap<int32_t, int32_t>>("/PlayerData/FetchUnlockedPassive", token);
}

Task<ApiPlayerData> PlayerDataClient::SelectCurUsingActorIDAsync(const Body<IntClass>& body,
                                                                 CancellationToken token) const {
  return Post<ApiPlayerData>("/PlayerData/SelectCurUsingActorID", body, token);
}

Task<ApiPlayerData> PlayerDataClient::UnLockActorDataByPieceAsync(const Body<IntClass>& body,
                                                                  CancellationToken token) const {
  return Post<ApiPlayerData>("/PlayerData/UnLockActorDataByPiece", body, token);
}

Task<ApiPlayerData> PlayerDataClient::UpgradeAttrAsync(const Body<IntClass>& body, CancellationToken token) const {
  return Post<ApiPlayerData>("/PlayerData/UpgradeAttr", body, token);
}

Task<ApiPlayerData> PlayerDataClient::UnlockTalentAsync(const Body<IntClass>& body, CancellationToken token) const {
  return Post<ApiPlayerData>("/PlayerData/UnlockTalent", body, token);
}

Task<ActorData> PlayerDataClient::SaveActorDataAsync(const Body<ActorData>& body, CancellationToken token) const {
  return Post<ActorData>("/PlayerData/SaveActorData", body, token);
}

Task<ApiPlayerData> PlayerDataClient::UnlockNpcAsync(const Body<IntClass>& body, CancellationToken token) const {
  return Post<ApiPlayerData>("/PlayerData/UnlockNpc", body, token);
}

Task<LevelsById> PlayerDataClient::UnlockLevelAsync(const Body<OrderedMap<int32_t, LevelState>>& body,
                                                    CancellationToken token) const {
  return Post<LevelsById>("/PlayerData/UnlockLevel", body, token);
}

Task<EndLevelData> PlayerDataClient::SaveClearLevelDataAsync(const Body<ClearLevelData>& body,
                                                             CancellationToken token) const {
  return Post<EndLevelData>("/PlayerData/SaveClearLevelData", body, token);
}

Task<InGameLevelData> PlayerDataClient::SaveInGameDataAsync(const Body<InGameLevelData>& body,
                                                            CancellationToken token) const {
  return Post<InGameLevelData>("/PlayerData/SaveInGameData", body, token);
}

Task<ItemsById> PlayerDataClient::GetBattleRewardAsync(const Body<std::vector<int32_t>>& body,
                                                       CancellationToken token) const {
  return Post<ItemsById>("/PlayerData/GetBattleReward", body, token);
}

Task<std::vector<int32_t>> PlayerDataClient::SaveLostPassivesAsync(const Body<std::vector<int32_t>>& body,
                                                                   CancellationToken token) const {
  return Post<std::vector<int32_t>>("/PlayerData/SaveLostPassives", body, token);
}

Task<ApiPlayerData> PlayerDataClient::BuyLostPassiveAsync(const Body<IntClass>& body, CancellationToken token) const {
  return Post<ApiPlayerData>("/PlayerData/BuyLostPassive", body, token);
}

Task<InventoryItems> PlayerDataClient::SaveInventoryAsync(const Body<InventoryItems>& body,
                                                          CancellationToken token) const {
  return Post<InventoryItems>("/PlayerData/SaveInventory", body, token);
}

Task<PassiveItemData> PlayerDataClient::SaveBagItemToStoreAsync(const Body<ChangeItemsData>& body,
                                                                CancellationToken token) const {
  return Post<PassiveItemData>("/PlayerData/SaveBagItemToStore", body, token);
}

Task<PassiveItemData> PlayerDataClient::EquipStoreItemAsync(const Body<ChangeItemsData>& body,
                                                            CancellationToken token) const {
  return Post<PassiveItemData>("/PlayerData/EquipStoreItem", body, token);
}

Task<ApiPlayerData> PlayerDataClient::DeposePassiveItemAsync(const Body<ChangeItemsData>& body,
                                                             CancellationToken token) const {
  return Post<ApiPlayerData>("/PlayerData/DeposePassiveItem", body, token);
}

Task<ApiPlayerData> PlayerDataClient::ComposePassiveItemAsync(const Body<ChangeItemsData>& body,
                                                              CancellationToken token) const {
  return Post<ApiPlayerData>("/PlayerData/ComposePassiveItem", body, token);
}

Task<ItemsById> PlayerDataClient::OpenFirstGashaponAsync(const Body<IntClass>& body, CancellationToken token) const {
  return Post<ItemsById>("/PlayerData/OpenFirstGashapon", body, token);
}

Task<ItemsById> PlayerDataClient::OpenGashaponAsync(const Body<std::vector<std::optional<ItemCount>>>& body,
                                                    CancellationToken token) const {
  return Post<ItemsById>("/PlayerData/OpenGashapon", body, token);
}

Task<BoolClass> PlayerDataClient::OpenDelayGashaponAsync(CancellationToken token) const {
  return Post<BoolClass>("/PlayerData/OpenDelayGashapon", token);
}

Task<BoolClass> PlayerDataClient::BuyDungeonGashaponAsync(CancellationToken token) const {
  return Post<BoolClass>("/PlayerData/BuyDungeonGashapon", token);
}

Task<ItemsById> PlayerDataClient::BuyShopItemAsync(const Body<IntClass>& body, CancellationToken token) const {
  return Post<ItemsById>("/PlayerData/BuyShopItem", body, token);
}

Task<TaskProgressLists> PlayerDataClient::GetTaskProgressAsync(CancellationToken token) const {
  return Post<TaskProgressLists>("/PlayerData/GetTaskProgress", token);
}

Task<TaskProgressLists> PlayerDataClient::SaveTaskProgressAsync(const Body<OrderedMap<int32_t, int32_t>>& body,
                                                                CancellationToken token) const {
  return Post<TaskProgressLists>("/PlayerData/SaveTaskProgress", body, token);
}

Task<ApiPlayerData> PlayerDataClient::TaskCompleteAsync(const Body<IntClass>& body, CancellationToken token) const {
  return Post<ApiPlayerData>("/PlayerData/TaskComplete", body, token);
}

Task<ApiPlayerData> PlayerDataClient::AllTaskCompleteAsync(CancellationToken token) const {
  return Post<ApiPlayerData>("/PlayerData/AllTaskComplete", token);
}

Task<OrderedMap<GuideState, bool>> PlayerDataClient::SaveFinishedGuideAsync(const Body<IntClass>& body,
                                                                            CancellationToken token) const {
  return Post<OrderedMap<GuideState, bool>>("/PlayerData/SaveFinishedGuide", body, token);
}

Task<ItemsById> PlayerDataClient::GetAdRewardAsync(const Body<IntClass>& body, CancellationToken token) const {
  return Post<ItemsById>("/PlayerData/GetAdReward", body, token);
}

Task<int32_t> PlayerDataClient::FetchADTimesAsync(CancellationToken token) const {
  return Post<int32_t>("/PlayerData/FetchADTimes", token);
}

Task<std::vector<RewardState>> PlayerDataClient::GetDelayLoginDataAsync(CancellationToken token) const {
  return Post<std::vector<RewardState>>("/PlayerData/GetDelayLoginData", token);
}

Task<ItemsById> PlayerDataClient::GetDelayLoginRewardAsync(const Body<IntClass>& body, CancellationToken token) const {
  return Post<ItemsById>("/PlayerData/GetDelayLoginReward", body, token);
}

Task<ClaimAttachmentsReply> GiftCodeClient::ClaimGiftCodeAttachmentsAsync(CancellationToken token) const {
  return Post<ClaimAttachmentsReply>("/GiftCode/ClaimGiftCodeAttachments", token);
}

Task<ClaimAttachmentsReply> MailBoxClient::ClaimAttachmentsAsync(CancellationToken token) const {
  return Post<ClaimAttachmentsReply>("/MailBox/ClaimAttachments", token);
}

Task<NotifyPaidItemsReply> PayClient::NotifyPaidItemsAsync(CancellationToken token) const {
  return Post<NotifyPaidItemsReply>("/Pay/NotifyPaidItems", token);
}

}  // namespace Tavimor::Marrowglen::Game::V1
