#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "base/json/fields.h"
#include "platform/render/scenery.h"

// The scripts of the game's debug scenes. They log as errors, to stand out. Main thread only.
namespace Tavimor::GameSide {

struct NetRewardJsonExtra {
  std::optional<std::string> level;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("level", &NetRewardJsonExtra::level)); }
};

struct NetRewardJson {
  std::optional<std::string> id;
  int32_t count = 0;
  std::optional<std::vector<std::string>> properties;
  std::optional<NetRewardJsonExtra> extra;

  static constexpr auto JsonFields() {
    return Json::Fields(Json::Field("id", &NetRewardJson::id), Json::Field("count", &NetRewardJson::count),
                        Json::Field("properties", &NetRewardJson::properties),
                        Json::Field("extra", &NetRewardJson::extra));
  }
};

/// A bench for a retrying queue and the ranges of item ids. At start it stops game time, and logs how real time passes.
class test : public Component {
 public:
  enum class CurrencyType {
    FishCoin = 6002,
    PassivePiece = 6003,
    TalentPoint = 6007,
    NormalPiece = 8001,
    ElitePiece = 8002,
    EpicPiece = 8003,
  };

  /// One of the sample actions. Two are equal when they are the same method.
  using Action = Task<> (test::*)();

  /// A sample list of `NetRewardJson`.
  std::string str = R"([{"id":"6002","count":50,"properties":[],"extra":null},)"
                    R"({"id":"3022","count":1,"properties":[],"extra":{"level":6}}])";
  std::string A;
  std::string B;
  /// How long the sample actions take, in milliseconds of game time.
  int DelayTime = 1000;

  static bool IsPassiveKey(int id) { return id >= 300000 && id <= 499999; }
  static bool IsIdValid(int id) { return IsPassiveKey(id) || isActorReward(id) || isActor(id) || isCurrency(id); }
  static bool IsIdValid(std::string_view id);
  void EnableCheck() {}

  /// Queue the sample action that is sometimes slow, and the one that sometimes fails.
  Task<> Test() { return Excute(&test::Test2); }
  Task<> Test3() { return Excute(&test::Test1); }

  void DeclareFields(Fields& fields) override;

 private:
  static bool isPiece(int id) { return id >= 8000 && id <= 8999; }
  static bool isActorReward(int id) { return id >= 1000 && id <= 1002; }
  static bool isActor(int id) { return id > 100 && id < 200; }
  static bool isCurrency(int id);

  void OnStart() override { LogTimings(); }
  Task<> LogTimings();

  /// Ends at once while the queue is being run; otherwise it runs the queue, and ends as that does.
  Task<> Excute(Action action);
  Task<> FetchQueueAsync();
  Task<> RunWithRetries(Action action);
  Task<> Test1();
  Task<> Test2();

  std::deque<Action> ExcuteQueue;
  bool isLoading = false;
};

/// Plays random clips, one after another, for as long as it lives.
class videoTest : public Component {
 public:
  std::vector<std::shared_ptr<Render::VideoClip>> VideoClips;
  Ref<Render::VideoPlayer> VideoPlayer;

  void DeclareFields(Fields& fields) override;

 private:
  void OnStart() override { PlayForEver(); }
  Task<> PlayForEver();
};

}  // namespace Tavimor::GameSide
