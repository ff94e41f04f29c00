#include <algorithm>

#include <gmock/gmock.h>

#include "base/files.h"
#include "faults/victim.h"
#include "platform/storage/preferences.h"

namespace Tavimor::Testing {
namespace {

namespace fs = std::filesystem;

// A process that still has a removed store open keeps using the journal and the index that were beside it. A fresh
// store that took them up would write its journal by that index, where its own recovery does not look: after a kill,
// what it wrote would be gone.
TEST(DamagedPreferences, KeepWhatTheFreshStoreWritesWhileAnotherProcessStillHoldsTheRemovedFile) {
  TestRuntime runtime;
  const fs::path folder = runtime->Folders().Internal;
  const fs::path store = folder / "preferences.db";
  const fs::path aside = folder / "preferences.db.damaged-20240315T040000Z";
  // Past its first page: the other process opens the store, reads its journal into its index, and never meets the
  // damage.
  KillAndDamageThePreferences(runtime, 4096);
  fs::create_directory(aside);  // refuses the move, for root too
  runtime.Restart();

  {
    Victim holder(runtime, Victim::kHolder);
    holder.WaitUntil([&] { return std::ranges::count(holder.Reports(), Victim::kHolding) > 0; });
    runtime.Restart();
    EXPECT_EQ(Preferences::Instance().GetString("language", "fallback"), "fallback");
    fs::remove(aside);
    fs::remove(store);
    EXPECT_NO_THROW(Preferences::Instance().SetString("language", "Korean"));
    EXPECT_THAT(runtime.Log().Lines(LogLevel::Error), testing::ElementsAre(testing::HasSubstr("cannot be set aside")));
    Kill(runtime);
  }
  runtime.Restart();
  EXPECT_EQ(Preferences::Instance().GetString("language"), "Korean");
}

}  // namespace
}  // namespace Tavimor::Testing
