/*
 * Runs the game's HTTP clients against a test backend and checks what crosses the wire in both
 * directions. The fixture holds a runtime, a backend on it and a player client pointed at that
 * backend; a test sets a reply, awaits a call, and then looks at the result or at the request that
 * the backend recorded. One table takes the operations through the JSON samples, and the later
 * tests cover compression, absent and null values, and the errors of a failed call. A reply must
 * be set before the call that it answers.
 */
#include "gameapi/clients.h"

#include <gmock/gmock.h>

#include "base/gzip.h"
#include "gameapi/samples.h"
#include "platform/device/workstation_device.h"
#include "support/rows.h"
#include "support/test_backend.h"

namespace Tavimor::Marrowglen::Game::V1 {
namespace {

using namespace Samples;
using Testing::AwaitError;
using testing::HasSubstr;
using Testing::Reply;
using testing::StartsWith;

// The members are built in the order of their declaration, each from the one before, and destroyed
// in reverse, so that order has to stay.
class GameApi : public testing::Test {
 protected:
  /// The row of an operation with a body, which is made from the text that the server must then see.
  template <typename Result, typename Body>
  Testing::EndpointCase Sending(const std::string& name,
                                Task<Result> (PlayerDataClient::*call)(const Body&, CancellationToken) const,
                                const char* sent, const char* answer) {
    // The lambda copies the method and text pointers, because the row outlives this call. Reading
    // the body from the very text that the server must see checks parsing and writing together: a
    // member lost either way changes the text.
    return {"POST /PlayerData/" + name, [=, this] { return (player.*call)(Json::Read<Body>(sent), {}); }, sent, answer};
  }

  Testing::TestRuntime runtime;
  Testing::TestBackend backend{runtime};
  // The address is asked for with two slashes, yet the rows expect a single one before PlayerData.
  const PlayerDataClient player{backend.UrlOf("//"), backend.Client};
};

TEST_F(GameApi, EveryOperationHasItsPathBodyAndReply) {
  // Rows written as lambdas call operations that take no body object. FetchActorData stands twice
  // because its argument goes into the query: -7 gives ?actorID=-7, while nullopt leaves the query
  // off altogether.
  backend.ExpectEndpoints({
      Sending("Fetch", &PlayerDataClient::FetchAsync, kFetchRequest, kApiPlayerData),
      {"POST /PlayerData/FetchCurrencies", [&] { return player.FetchCurrenciesAsync(); }, "", kCurrencies},
      {"POST /PlayerData/FetchActorData?actorID=-7", [&] { return player.FetchActorDataAsync(-7); }, "", kActorData},
      {"POST /PlayerData/FetchActorData", [&] { return player.FetchActorDataAsync(std::nullopt); }, "", kActorData},
      {"POST /PlayerData/FetchUnlockedActorIDs", [&] { return player.FetchUnlockedActorIDsAsync(); }, "", kIds},
      {"POST /PlayerData/FetchLevelState", [&] { return player.FetchLevelStateAsync(); }, "", kLevelsById},
      {"POST /PlayerData/FetchUnlockedPassive", [&] { return player.FetchUnlockedPassiveAsync(); }, "", kCounts},
      Sending("SelectCurUsingActorID", &PlayerDataClient::SelectCurUsingActorIDAsync, kIntClass, kApiPlayerData),
      Sending("UnLockActorDataByPiece", &PlayerDataClient::UnLockActorDataByPieceAsync, kIntClass, kApiPlayerData),
      Sending("UpgradeAttr", &PlayerDataClient::UpgradeAttrAsync, kIntClass, kApiPlayerData),
      Sending("UnlockTalent", &PlayerDataClient::UnlockTalentAsync, kIntClass, kApiPlayerData),
      Sending("SaveActorData", &PlayerDataClient::SaveActorDataAsync, kActorData, kActorData),
      Sending("UnlockNpc", &PlayerDataClient::UnlockNpcAsync, kIntClass, kApiPlayerData),
      Sending("UnlockLevel", &PlayerDataClient::UnlockLevelAsync, kLevelStates, kLevelsById),
      Sending("SaveClearLevelData", &PlayerDataClient::SaveClearLevelDataAsync, kClearLevelData, kEndLevelData),
      Sending("SaveInGameData", &PlayerDataClient::SaveInGameDataAsync, kInGameLevelData, kInGameLevelData),
      Sending("GetBattleReward", &PlayerDataClient::GetBattleRewardAsync, kIds, kItemsById),
      Sending("SaveLostPassives", &PlayerDataClient::SaveLostPassivesAsync, kIds, kIds),
      Sending("BuyLostPassive", &PlayerDataClient::BuyLostPassiveAsync, kIntClass, kApiPlayerData),
      Sending("SaveInventory", &PlayerDataClient::SaveInventoryAsync, kInventoryItems, kInventoryItems),
      Sending("SaveBagItemToStore", &PlayerDataClient::SaveBagItemToStoreAsync, kChangeItemsData, kPassiveItemData),
      Sending("EquipStoreItem", &PlayerDataClient::EquipStoreItemAsync, kChangeItemsData, kPassiveItemData),
      Sending("DeposePassiveItem", &PlayerDataClient::DeposePassiveItemAsync, kChangeItemsData, kApiPlayerData),
      Sending("ComposePassiveItem", &PlayerDataClient::ComposePassiveItemAsync, kChangeItemsData, kApiPlayerData),
      Sending("OpenFirstGashapon", &PlayerDataClient::OpenFirstGashaponAsync, kIntClass, kItemsById),
      Sending("OpenGashapon", &PlayerDataClient::OpenGashaponAsync, kItemList, kItemsById),
      {"POST /PlayerData/OpenDelayGashapon", [&] { return player.OpenDelayGashaponAsync(); }, "", kBoolClass},
      {"POST /PlayerData/BuyDungeonGashapon", [&] { return player.BuyDungeonGashaponAsync(); }, "", kBoolClass},
      Sending("BuyShopItem", &PlayerDataClient::BuyShopItemAsync, kIntClass, kItemsById),
      {"POST /PlayerData/GetTaskProgress", [&] { return player.GetTaskProgressAsync(); }, "", kTaskProgressLists},
      Sending("SaveTaskProgress", &PlayerDataClient::SaveTaskProgressAsync, kCounts, kTaskProgressLists),
      Sending("TaskComplete", &PlayerDataClient::TaskCompleteAsync, kIntClass, kApiPlayerData),
      {"POST /PlayerData/AllTaskComplete", [&] { return player.AllTaskCompleteAsync(); }, "", kApiPlayerData},
      Sending("SaveFinishedGuide", &PlayerDataClient::SaveFinishedGuideAsync, kIntClass, kGuides),
      Sending("GetAdReward", &PlayerDataClient::GetAdRewardAsync, kIntClass, kItemsById),
      {"POST /PlayerData/FetchADTimes", [&] { return player.FetchADTimesAsync(); }, "", kNumber},
      {"POST /PlayerData/GetDelayLoginData", [&] { return player.GetDelayLoginDataAsync(); }, "", kRewardStates},
      Sending("GetDelayLoginReward", &PlayerDataClient::GetDelayLoginRewardAsync, kIntClass, kItemsById),
      {"POST /GiftCode/ClaimGiftCodeAttachments",
       [&] { return GiftCodeClient("", backend.Client).ClaimGiftCodeAttachmentsAsync(); }, "", kClaimAttachmentsReply},
      {"POST /MailBox/ClaimAttachments", [&] { return MailBoxClient("", backend.Client).ClaimAttachmentsAsync(); }, "",
       kClaimAttachmentsReply},
      {"POST /Pay/NotifyPaidItems", [&] { return PayClient("", backend.Client).NotifyPaidItemsAsync(); }, "",
       kNotifyPaidItemsReply},
  });
}

TEST_F(GameApi, AGzippedPlayerRecordReadsBackWhole) {
  backend.On("*", Reply{.Body = Gzip(kApiPlayerData), .Headers = {{"Content-Encoding", "gzip"}}});
  const ApiPlayerData data = runtime.Await(player.FetchAsync(FetchRequest{480}));

  // Comparing text covers the whole record, with its member order and the form of its numbers and
  // dates. The checks below catch values that reading and writing could get wrong in the same way.
  EXPECT_EQ(Json::Write(data), kApiPlayerData);
  EXPECT_TRUE(data.GuideState->At(GuideState::UnlockActor));
  EXPECT_EQ(data.InGameData->BattleTime, 0.1F);
  // The +08:00 of the sample has to survive, so the time may not be turned into UTC or local time.
  EXPECT_EQ(data.CheckDelayTime.Offset(), 8h);
}

TEST_F(GameApi, AbsentEmptyAndNullStayApart) {
  // The list that was set but is empty is written as [], while lists left unset, such as
  // killBossID, do not appear. Plain numbers and flags are written even at 0 and false.
  EXPECT_EQ(Json::Write(ClearLevelData{.EndPassive = std::vector<int32_t>()}),
            R"({"levelID":0,"actorID":0,"layer":0,"endPassive":[],"isClear":false})");
  EXPECT_THAT(Json::Write(ApiPlayerData()), HasSubstr(R"("CheckDelayTime":"0001-01-01T00:00:00+00:00")"));
  // Null entries must survive, since dropping one from BagItems would move the items after it. The
  // entry under 7 comes back as an empty object and not as null.
  const char* with_gaps = R"({"EquipItems":{"Melee":null,"7":{}},"BagItems":[null,{"Gid":""}]})";
  EXPECT_EQ(Json::Write(Json::Read<InventoryItems>(with_gaps)), with_gaps);
  // levelState has no room for null, so reading one fails instead of giving 0.
  EXPECT_THROW(Json::Read<LevelData>(R"({"levelState":null})"), Json::MappingError);

  backend.On("*", Reply::Json("{}"));
  // A missing body object is still sent, as the JSON word null.
  runtime.Await(player.UpgradeAttrAsync(std::nullopt));
  EXPECT_EQ(backend.Requests().back().Body, "null");
}

TEST_F(GameApi, ABodyIsGzippedFromEightHundredUtf16Units) {
  backend.On("*", Reply::Json("{}"));
  for (const auto& [units, gzipped] : Testing::Rows<size_t, bool>{{799, false}, {800, true}}) {
    // The frame has 22 UTF-16 units: 19 ASCII characters, one unit for the Chinese character and
    // two for the emoji. So 777 or 778 letters fill it up to 799 or 800. In UTF-8 the smaller body
    // already takes 803 bytes, and the larger one has just 799 code points, so counting either of
    // those would fail a row.
    const std::string frame = R"({"StoreValue":["中😀"]})";
    const ChangeItemsData body{.StoreValue = {{"中😀" + std::string(units - Utf16Length(frame), 'x')}}};
    runtime.Await(player.EquipStoreItemAsync(body));

    const Sandbox::Request seen = backend.Requests().back();
    EXPECT_EQ(seen.Headers.Get("Content-Encoding") == "gzip", gzipped) << units;
    EXPECT_EQ(Utf16Length(gzipped ? Gunzip(seen.Body) : seen.Body), units);
  }
}

TEST_F(GameApi, FailuresAreTheGameServersOwnErrors) {
  // In turn: a null body and an ill-fitting one with a good status, an error body that does not
  // parse, a server error whose body is quoted as it came, and a status that is not expected at
  // all.
  for (const auto& [reply, message] : Testing::Rows<Reply, std::string>{
           {Reply::Json("null"), "Response was null which was not expected.\n\nStatus: 200"},
           {Reply::Json("[]"),
            "Could not deserialize the response body stream as Tavimor.Marrowglen.Game.V1.Currencies."},
           {Reply::Json("<html>", 401),
            "Could not deserialize the response body stream as Tavimor.Marrowglen.Game.V1.ErrorResponse."},
           {Reply::Json("oops", 500), "Server Error\n\nStatus: 500\nResponse: \noops"},
           {Reply{.Status = 201}, "The HTTP status code of the response was not expected (201)."}}) {
    backend.On("*", reply);
    EXPECT_THAT(AwaitError<ApiException>(runtime, player.FetchCurrenciesAsync())->what(), StartsWith(message));
  }

  backend.On("*",
             Reply{.Status = 400, .Body = R"({"error":5,"errordetails":{"a":"b"}})", .Headers = {{"x-trace-id", "t"}}});
  const auto refused = AwaitError<ApiExceptionOf<ErrorResponse>>(runtime, player.FetchCurrenciesAsync());
  // The Response part is empty here, unlike in the 500 row: the body was parsed and is reached
  // through Result.
  EXPECT_STREQ(refused->what(), "Bad Request\n\nStatus: 400\nResponse: \n");
  EXPECT_EQ(Json::Write(refused->Result()), R"({"error":5,"errordetails":{"a":"b"}})");
  EXPECT_EQ(refused->Headers().Get("x-trace-id"), "t");
}

TEST_F(GameApi, ACallIsSentWhileOfflineAndItsTransportErrorIsNotWrapped) {
  runtime.Device().SetReachability(NetworkReachability::NotReachable);
  backend.On("*", Reply{.Mishap = Testing::Mishap::Reset});
  AwaitError<Http::RequestError>(runtime, player.FetchADTimesAsync());
  // One request shows both that being offline did not hold the call back and that the reset was
  // not followed by another try.
  EXPECT_EQ(backend.RequestCount(), 1U);
}

}  // namespace
}  // namespace Tavimor::Marrowglen::Game::V1
