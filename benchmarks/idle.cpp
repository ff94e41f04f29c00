#include <algorithm>

#include "bench.h"
#include "boot/launch.h"
#include "demo/phone.h"
#include "game/install.h"
#include "platform/scene/scene.h"
#include "support/allocations.h"
#include "support/player.h"
#include "support/test_hub.h"

namespace Tavimor::Bench {

/// The sample game, with every integration and a minor signed in, so that all the pollers run.
Outcome IdleAllocations() {
  namespace Player = Testing::Player;
  constexpr Duration kFrame = 16'667us;
  constexpr int kFrames = 60 * 20;

  Sandbox::Backend backend;
  backend.Accounts.AddAccount("13800138000", "orchid-42-Lamp");
  const DateTime play_hour(2024, 3, 15, 20, 10, 0, 8h);
  backend.Server.On("/Time/UtcNow",
                    Sandbox::Reply::Json(fmt::format(R"({{"time":"{}"}})", play_hour.ToUnixMilliseconds())));

  Testing::TestRuntime runtime;
  backend.Connect(runtime->Settings());
  Sandbox::CopySampleGame(runtime->Folders().Package);
  Boot::RegisterAll();
  Testing::TestHub hub(runtime, {}, Sandbox::SampleGameConfig());
  hub.Reply(hub->Pay(), "callRequestProductInfo", "recvProductInfoSuccess", R"([{"isFinish":true}])");
  Scene::Instance().Load(1);

  const auto shown = [&](const char* path) {
    runtime.AdvanceUntil([=] { return Player::Sees(path); });
    return path;
  };
  Player::Click(shown("Play"));
  Player::Type(shown("AccountContent/AccountInputField"), "13800138000");
  Player::Type("PasswordContent/PasswordInputField", "orchid-42-Lamp");
  Player::Click("LoginBtn");
  Player::Type(shown("nameInput/InputField (Glyf)"), "林晚");
  Player::Type("idInput/InputField (Glyf)", "110101201106011233");
  Player::Click("buttonGroup/confirmButton");
  runtime.AdvanceUntil([] {
    if (Player::Sees("buttonGroup/confirmButton") && !Player::Sees("nameInput"))
      Player::Click("buttonGroup/confirmButton");
    return Player::Sees("Home/Coins");
  });
  runtime.Advance(10s);  // for the toasts to go

  std::vector<int> allocations(kFrames);
  for (int& count : allocations) {
    runtime.Clock().Advance(kFrame);
    count = Testing::CountAllocations([&] { runtime->Frame(kFrame); });
    runtime.Settle();
  }
  // A frame in which the check of play time falls due is not idle, so the figure is that of the 99th in a hundred.
  std::ranges::sort(allocations);
  return {static_cast<double>(allocations[kFrames * 99 / 100]),
          fmt::format("none in {} of {} frames, at most {} in the rest", std::ranges::count(allocations, 0), kFrames,
                      allocations.back())};
}

}  // namespace Tavimor::Bench
