/*
 * Decides whether a tagged action comes too often by splitting its recorded attempts into time
 * windows and counting each one. `FreshFreezeTime` must register a tag before `CheckFrequent`,
 * which adds the attempt, trims the history, judges it, stores it and works out the freeze.
 * Histories are loaded from the data store on first use and kept in memory beside the settings and
 * freeze times, which live only there.
 */
#include "accounts/sdk/utils/frequent_check_util.h"

#include <map>

#include "base/json/json.h"
#include "core/libs/data_helper.h"
#include "core/libs/log_helper.h"
#include "core/libs/time_util.h"

namespace Tavimor::Services::Accounts::Utils::FrequentCheckUtil {
namespace {

using Core::Libs::DataHelper;
using History = std::vector<DateTime>;

// `FreezeTimeDic` holds the seconds that the next refusal will give, not those of the last one.
// References to a history stay valid while other tags are added, since a `std::map` does not move
// its elements.
struct Tags {
  static Tags& Instance() { return Runtime::Current().Get<Tags>(); }

  std::map<std::string, History> clickData;
  OrderedMap<std::string, FrequentCheckConfig> FrequentCheckConfigDic;
  OrderedMap<std::string, float> FreezeTimeDic;
  OrderedMap<std::string, DateTime> UnFreezeTimeDic;
};

void Note(const std::string& line) { Core::Libs::LogHelper::Instance().Log(line); }

std::string Listed(const History& history, std::string_view separator) {
  std::vector<std::string> texts;
  for (const DateTime& time : history) texts.push_back(time.ToIso8601());
  return Join(texts, separator);
}

std::string StoreKey(const std::string& tag) { return "FrequentCheckCache_" + tag; }

/// A damaged history counts as none, or it would bar the action for good.
History Load(const std::string& tag) {
  const std::string stored = DataHelper::Instance().GetString(StoreKey(tag), "");
  Note(tag + " cache is " + stored);
  try {
    return Core::Libs::ParseStoredObject<History>(stored);
  } catch (const Json::JsonError&) {
    Log::Exception(std::current_exception());
    return {};
  }
}

/// Every entry in the zone of now, also those that an earlier start in another zone wrote with its offset.
void Store(const std::string& tag, const History& history) {
  History local;
  std::ranges::transform(history, std::back_inserter(local),
                         [](const DateTime& time) { return Runtime::Current().Clock().ToLocal(time); });
  DataHelper::Instance().SetString(StoreKey(tag), Core::Libs::JsonHelper::Instance().ToJson(local, false));
}

// Looks at every window of the history, not just the latest. With a limit of 3 and windows of 1000
// ms, attempts at 0, 300, 600 and 900 ms form one window of 4 and are refused; exactly 3 would
// pass.
bool HasCrowdedWindow(const std::string& tag, const History& history, const FrequentCheckConfig& config) {
  const std::vector<History> windows = Throttle(history, config.ThrottleMillSeconds);
  std::vector<std::string> counts;
  for (const History& window : windows) counts.push_back(std::to_string(window.size()));
  Note(tag + " throttleData is " + Join(counts, " "));
  return std::ranges::any_of(windows,
                             [&](const History& window) { return std::ssize(window) > config.CheckLockCount; });
}

}  // namespace

void FreshFreezeTime(const std::string& tag, float freezeTime, float factorial, int millSeconds, int checkLockCount,
                     int cache) {
  Tags::Instance().FrequentCheckConfigDic.Set(tag, {freezeTime, factorial, millSeconds, checkLockCount, cache});
  Tags::Instance().FreezeTimeDic.Set(tag, freezeTime);
}

Verdict CheckFrequent(const std::string& tag) {
  const DateTime now = Runtime::Current().Clock().LocalNow();
  History& history = AddDateCache(tag, now);
  Note(fmt::format("clickData  {0}, add value is-{1}", Listed(history, ","), now.ToIso8601()));

  const FrequentCheckConfig config = Tags::Instance().FrequentCheckConfigDic.At(tag);
  // With a `CacheCount` of 10, 20 entries stay and the 21st cuts them to the newest 10. As this
  // comes before the count, `CheckLockCount` must be below twice `CacheCount` for a refusal to be
  // possible.
  if (std::ssize(history) > 2L * config.CacheCount) history = TakeLast(history, config.CacheCount);
  const bool refused = HasCrowdedWindow(tag, history, config);
  if (refused) {
    // Cuts the crowded window down to the limit, or it would still be in the history and refuse
    // every later attempt too. After [0, 300, 600, 900] with a limit of 3, [300, 600, 900]
    // remains, and an attempt at 5000 ms opens its own window and passes.
    history = TakeLast(history, config.CheckLockCount);
    Note(tag + " saveData is " + Listed(history, " "));
  }
  Store(tag, history);

  const float freeze = GetFreezeTime(tag, refused);
  // An allowed attempt sets this time as well, from the unchanged freeze; only the verdict reports
  // zero for it.
  Tags::Instance().UnFreezeTimeDic.Set(tag, now + FromSeconds(freeze));
  return {refused, refused ? freeze : 0};
}

float GetFreezeTime(const std::string& tag, bool addFactorial) {
  Tags& tags = Tags::Instance();
  float& freeze = tags.FreezeTimeDic.At(tag);
  // `std::exchange` returns the old value while storing the raised one. With a freeze of 30 and a
  // factorial of 10, successive refusals give 30, 40 and 50, until `FreshFreezeTime` resets the
  // value.
  return addFactorial ? std::exchange(freeze, freeze + tags.FrequentCheckConfigDic.At(tag).Factorial) : freeze;
}

std::pair<bool, DateTime> GetUnFreezeTime(const std::string& tag) {
  const DateTime* until = Tags::Instance().UnFreezeTimeDic.Find(tag);
  return {until != nullptr, until ? *until : DateTime()};
}

History& GetDateCache(const std::string& tag) {
  auto& histories = Tags::Instance().clickData;
  // The check comes first because `emplace` would evaluate `Load`, and so read the store, on every
  // call.
  if (!histories.contains(tag)) histories.emplace(tag, Load(tag));
  return histories.at(tag);
}

History& AddDateCache(const std::string& tag, const DateTime& time) {
  History& history = GetDateCache(tag);
  history.push_back(time);
  return history;
}

std::vector<History> Throttle(const History& times, int millSeconds) {
  std::vector<History> windows(1);
  for (const DateTime& time : times) {
    const History& current = windows.back();
    // The distance is measured from the window's first entry, and one of exactly `millSeconds`
    // still belongs. With 1000 ms, the times 0, 400, 1000 and 1001 give {0, 400, 1000} and {1001}.
    // A time earlier than the first entry gives a negative distance and stays in the window.
    if (!current.empty() && time - current.front() > std::chrono::milliseconds(millSeconds)) windows.emplace_back();
    // `windows.back()` is read again because `emplace_back` may have moved the windows and left
    // `current` dangling.
    windows.back().push_back(time);
  }
  return windows;
}

std::vector<std::vector<int64_t>> Throttle(const std::vector<int64_t>& unixSeconds, int millSeconds) {
  History times;
  std::ranges::transform(unixSeconds, std::back_inserter(times), Core::Libs::TimeUtil::ToDateTime);
  std::vector<std::vector<int64_t>> windows;
  for (const History& window : Throttle(times, millSeconds)) {
    std::ranges::transform(window, std::back_inserter(windows.emplace_back()), Core::Libs::TimeUtil::Unix);
  }
  return windows;
}

}  // namespace Tavimor::Services::Accounts::Utils::FrequentCheckUtil
