/*
 * Changes and destroys events from inside their own handlers, then checks which handlers ran by
 * the letters or counts they leave.
 */
#include "base/event.h"

#include <gtest/gtest.h>

namespace Tavimor {
namespace {

TEST(Event, HandlersMayChangeTheListWhileItIsRaised) {
  Event<int> event;
  std::string calls;
  Subscription first, second;
  // Resets its own subscription and then reads name, so the running handler must outlive its
  // removal. The second handler is gone before its turn, and the one added here waits for the next
  // raise: "ac", then "cd".
  first = event.Subscribe([&, name = std::string("a handler whose captures live on the heap")](int) {
    first.Reset();
    second.Reset();
    event.Add([&](int) { calls += "d"; });
    calls += name.front();
  });
  second = event.Subscribe([&](int) { calls += "b"; });
  event.Add([&](int) { calls += "c"; });

  event.Raise(1);
  EXPECT_EQ(calls, "ac");
  event.Raise(2);
  EXPECT_EQ(calls, "accd");
}

TEST(Event, AHandlerMayDestroyItAndASubscriptionMayOutliveIt) {
  auto event = std::make_unique<Event<>>();
  bool later_handler_ran = false;
  // The event is gone while Raise still runs, and before the subscription ends.
  const Subscription subscription = event->Subscribe([&] { event.reset(); });
  event->Add([&] { later_handler_ran = true; });

  event->Raise();
  EXPECT_TRUE(later_handler_ran);
}

TEST(QueryEvent, CallsEveryHandlerAndGivesTheLastAnswer) {
  QueryEvent<int, int> query;
  EXPECT_EQ(query.Raise(5), std::nullopt);

  int calls = 0;
  query.Add([&](int value) { return value + ++calls; });
  Subscription last = query.Subscribe([&](int value) { return value * 10 + ++calls; });
  // The first handler gives 5 + 1 = 6, which is dropped; the second gives 50 + 2 = 52.
  EXPECT_EQ(query.Raise(5), 52);
  last.Reset();
  // The third call overall, hence 5 + 3.
  EXPECT_EQ(query.Raise(5), 8);
}

}  // namespace
}  // namespace Tavimor
