/*
 * Checks how a throttled tag refuses calls, locks, and recovers, on a clock that moves only when
 * the test advances it. The fixture registers "Pay" before each test. Every probe runs until a
 * refusal or ten passes, so a probe both measures the allowance and leaves the tag locked for the
 * next check.
 */
#include "sdkkit/util/throttle.h"

#include <gtest/gtest.h>

#include "support/test_runtime.h"

namespace ViviRor::Util {
namespace {

class Throttle : public testing::Test {
 protected:
  Throttle() {
    ThrottleUtils::AddThrottleMethod(
        {.Tag = "Pay", .DetectTimes = 1000, .LimitCounts = 3, .BaseLockTime = 3000, .DeltaTimes = 3000});
  }

  /// The calls that pass before the first is refused, ten at most.
  static int CallUntilRefused() {
    // Without the cap of ten, a tag that is never refused would loop for ever.
    int passed = 0;
    while (passed < 10 && ThrottleUtils::CanExecute("Pay")) ++passed;
    return passed;
  }

  // Must follow a refusal at the current clock time. It ends with one too, which lets calls be
  // chained.
  void ExpectLockOf(Duration length) {
    runtime_.Clock().Advance(length - 1ms);
    ThrottleUtils::Update();
    EXPECT_EQ(CallUntilRefused(), 0);
    runtime_.Clock().Advance(1ms);
    EXPECT_EQ(CallUntilRefused(), 3);
  }

  Testing::TestRuntime runtime_;
};

TEST_F(Throttle, EachLockIsLongerUntilItsHistoryIsForgotten) {
  runtime_.Clock().Advance(INT32_MAX * 1ms - 2s);  // the first lock spans the end of 32 bits
  EXPECT_EQ(CallUntilRefused(), 3);
  ExpectLockOf(6s);
  ExpectLockOf(9s);

  ThrottleUtils::ReFreshThrottleMethod("Pay", ReFreshThrottleType::Complete);
  EXPECT_EQ(CallUntilRefused(), 3);
  ExpectLockOf(6s);

  ThrottleUtils::RemoveThrottleMethod("Pay");
  EXPECT_EQ(CallUntilRefused(), 10);
}

TEST_F(Throttle, OnlyAnUpdateRenewsTheWindow) {
  EXPECT_TRUE(ThrottleUtils::CanExecute("Pay"));
  // One past DetectTimes: after Update the earlier call no longer counts, so three pass instead of
  // two.
  runtime_.Clock().Advance(1001ms);
  ThrottleUtils::Update();
  for (int call = 0; call < 3; ++call) EXPECT_TRUE(ThrottleUtils::CanExecute("Pay"));
  runtime_.Clock().Advance(1h);
  EXPECT_FALSE(ThrottleUtils::CanExecute("Pay"));
}

}  // namespace
}  // namespace ViviRor::Util
