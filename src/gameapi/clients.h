/*
 * Declares the calls that the game makes to its server, each yielding a value from models.h
 * through a Task. Input goes in as a Body, so an absent body and a body full of zeros are two
 * different requests. The base URL and the HTTP client go to the GameClient constructor, which the
 * four derived classes inherit. Those classes declare no data of their own and their methods are
 * const, so what one call learns reaches the next only if the caller passes it on.
 */
#pragma once

#include "core/rest/rest_client.h"
#include "gameapi/api_exception.h"
#include "gameapi/models.h"

namespace Tavimor::Marrowglen::Game::V1 {

/// What the game server's clients have in common: long bodies are always gzipped, nothing asks whether the device is
/// online, and a transport error or a cancellation reaches the caller as it is. Usable from any thread; tasks end on
/// the pool.
class GameClient : public Services::Core::Rest::RestClient {
 public:
  // The HTTP client comes as a shared pointer, so several game clients can be built on the same
  // one.
  GameClient(std::string baseUrl, std::shared_ptr<Http::Client> httpClient);
  // Deleting a client through a GameClient pointer runs the derived destructor. Declaring the
  // destructor also suppresses the implicit move operations.
  virtual ~GameClient() = default;

  /// An absent body is sent as null.
  template <typename T>
  using Body = std::optional<T>;
};

using ItemsById = OrderedMap<int32_t, std::optional<ItemCount>>;
using LevelsById = OrderedMap<int32_t, std::optional<LevelData>>;
using TaskProgressLists = std::vector<std::optional<OrderedMap<std::string, std::optional<TaskProgress>>>>;

/// Reads and changes the player's data. Each call is one request, and is never repeated.
class PlayerDataClient : public GameClient {
 public:
  using GameClient::GameClient;

  // The player record, whole or in parts
  virtual Task<ApiPlayerData> FetchAsync(const Body<FetchRequest>& body, CancellationToken token = {}) const;
  // Default arguments of a virtual method come from the static type of the object, so an override
  // that is called directly needs its own token = {}.
  virtual Task<Currencies> FetchCurrenciesAsync(CancellationToken token = {}) const;
  // The ID is an optional integer outside any Body, so leaving it out and passing 0 are different
  // arguments.
  virtual Task<ActorData> FetchActorDataAsync(std::optional<int32_t> actorID, CancellationToken token = {}) const;
  virtual Task<std::vector<int32_t>> FetchUnlockedActorIDsAsync(CancellationToken token = {}) const;
  // A level ID can be present with an absent value. Finding the key is not enough: test the
  // optional before reading the LevelData.
  virtual Task<LevelsById> FetchLevelStateAsync(CancellationToken token = {}) const;
  virtual Task<OrderedMap<int32_t, int32_t>> FetchUnlockedPassiveAsync(CancellationToken token = {}) const;

  // Actors, talents and NPCs
  virtual Task<ApiPlayerData> SelectCurUsingActorIDAsync(const Body<IntClass>& body,
                                                         CancellationToken token = {}) const;
  // The reply is an ApiPlayerData, which can lack parts of the record. Test each optional before
  // copying it over a local one.
  virtual Task<ApiPlayerData> UnLockActorDataByPieceAsync(const Body<IntClass>& body,
                                                          CancellationToken token = {}) const;
  virtual Task<ApiPlayerData> UpgradeAttrAsync(const Body<IntClass>& body, CancellationToken token = {}) const;
  virtual Task<ApiPlayerData> UnlockTalentAsync(const Body<IntClass>& body, CancellationToken token = {}) const;
  // The body is const and stays as it was; what the server answers is found only in the ActorData
  // that the task yields.
  virtual Task<ActorData> SaveActorDataAsync(const Body<ActorData>& body, CancellationToken token = {}) const;
  virtual Task<ApiPlayerData> UnlockNpcAsync(const Body<IntClass>& body, CancellationToken token = {}) const;

  // Levels and battles
  virtual Task<LevelsById> UnlockLevelAsync(const Body<OrderedMap<int32_t, LevelState>>& body,
                                            CancellationToken token = {}) const;
  // EndLevelData names neither level nor actor, so a caller that needs them with the rewards must
  // keep the ClearLevelData it sent.
  virtual Task<EndLevelData> SaveClearLevelDataAsync(const Body<ClearLevelData>& body,
                                                     CancellationToken token = {}) const;
  virtual Task<InGameLevelData> SaveInGameDataAsync(const Body<InGameLevelData>& body,
                                                    CancellationToken token = {}) const;
  // Passing {} makes an absent body, sent as null. For an empty list, pass std::vector<int32_t>{},
  // which is sent as [].
  virtual Task<ItemsById> GetBattleRewardAsync(const Body<std::vector<int32_t>>& body,
                                               CancellationToken token = {}) const;

  // Passive items and the inventory
  virtual Task<std::vector<int32_t>> SaveLostPassivesAsync(const Body<std::vector<int32_t>>& body,
                                                           CancellationToken token = {}) const;
  // A transport error or a cancellation does not tell whether the server had already made the
  // change. Fetch the record before calling again, or the change may be made twice.
  virtual Task<ApiPlayerData> BuyLostPassiveAsync(const Body<IntClass>& body, CancellationToken token = {}) const;
  virtual Task<InventoryItems> SaveInventoryAsync(const Body<InventoryItems>& body, CancellationToken token = {}) const;
  virtual Task<PassiveItemData> SaveBagItemToStoreAsync(const Body<ChangeItemsData>& body,
                                                        CancellationToken token = {}) const;
  virtual Task<PassiveItemData> EquipStoreItemAsync(const Body<ChangeItemsData>& body,
                                                    CancellationToken token = {}) const;
  // Takes the same body type as the two calls above but yields the player record, so the store is
  // read from PassiveItemStore and not from StoreItems.
  virtual Task<ApiPlayerData> DeposePassiveItemAsync(const Body<ChangeItemsData>& body,
                                                     CancellationToken token = {}) const;
  virtual Task<ApiPlayerData> ComposePassiveItemAsync(const Body<ChangeItemsData>& body,
                                                      CancellationToken token = {}) const;

  // Gashapon and shop
  virtual Task<ItemsById> OpenFirstGashaponAsync(const Body<IntClass>& body, CancellationToken token = {}) const;
  // The body is a list and the reply is keyed by integer, so their entries cannot be matched by
  // position.
  virtual Task<ItemsById> OpenGashaponAsync(const Body<std::vector<std::optional<ItemCount>>>& body,
                                            CancellationToken token = {}) const;
  // A false Value is still a successful reply: check the flag as well as catching exceptions.
  virtual Task<BoolClass> OpenDelayGashaponAsync(CancellationToken token = {}) const;
  virtual Task<BoolClass> BuyDungeonGashaponAsync(CancellationToken token = {}) const;
  virtual Task<ItemsById> BuyShopItemAsync(const Body<IntClass>& body, CancellationToken token = {}) const;

  // Tasks and the guide
  virtual Task<TaskProgressLists> GetTaskProgressAsync(CancellationToken token = {}) const;
  // The reply has two optional layers, the map in each list element and then each TaskProgress in
  // it. Test both before reading a field.
  virtual Task<TaskProgressLists> SaveTaskProgressAsync(const Body<OrderedMap<int32_t, int32_t>>& body,
                                                        CancellationToken token = {}) const;
  virtual Task<ApiPlayerData> TaskCompleteAsync(const Body<IntClass>& body, CancellationToken token = {}) const;
  virtual Task<ApiPlayerData> AllTaskCompleteAsync(CancellationToken token = {}) const;
  virtual Task<OrderedMap<GuideState, bool>> SaveFinishedGuideAsync(const Body<IntClass>& body,
                                                                    CancellationToken token = {}) const;

  // Ads and delayed-login rewards
  virtual Task<ItemsById> GetAdRewardAsync(const Body<IntClass>& body, CancellationToken token = {}) const;
  virtual Task<int32_t> FetchADTimesAsync(CancellationToken token = {}) const;
  // The states travel as numbers: [2,1,0] reads as Received, CanReceive, Locked.
  virtual Task<std::vector<RewardState>> GetDelayLoginDataAsync(CancellationToken token = {}) const;
  virtual Task<ItemsById> GetDelayLoginRewardAsync(const Body<IntClass>& body, CancellationToken token = {}) const;
};

/// Claims what redeemed gift codes hold.
class GiftCodeClient : public GameClient {
 public:
  using GameClient::GameClient;

  // Takes no code: the claim covers codes that were redeemed before the call.
  virtual Task<ClaimAttachmentsReply> ClaimGiftCodeAttachmentsAsync(CancellationToken token = {}) const;
};

/// Claims the attachments in the player's mailbox.
class MailBoxClient : public GameClient {
 public:
  using GameClient::GameClient;

  // Takes no mail ID, so a caller cannot choose a single message to claim from.
  virtual Task<ClaimAttachmentsReply> ClaimAttachmentsAsync(CancellationToken token = {}) const;
};

/// Asks which paid items have arrived.
class PayClient : public GameClient {
 public:
  using GameClient::GameClient;

  virtual Task<NotifyPaidItemsReply> NotifyPaidItemsAsync(CancellationToken token = {}) const;
};

}  // namespace Tavimor::Marrowglen::Game::V1
