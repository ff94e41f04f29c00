#include "sdkkit/util/throttle.h"

#include "base/ordered_map.h"
#include "platform/runtime/runtime.h"

namespace ViviRor::Util::ThrottleUtils {
namespace {

using Throttles = OrderedMap<std::string, ThrottleConfig>;

Throttles& Registry() { return Runtime::Current().Get<Throttles>(); }

void Lock(ThrottleConfig& config, int64_t now) {
  config.IsLocked = true;
  config.LockTimes = config.BaseLockTime + config.DeltaTimes * ++config.HasLockedCounts;
  config.LastLockedTime = now;
}

}  // namespace

void AddThrottleMethod(ThrottleConfig config) {
  ThrottleConfig& entry = Registry()[config.Tag];
  entry = std::move(config);
}

void RemoveThrottleMethod(std::string_view tag) { Registry().Remove(tag); }

bool CanExecute(std::string_view tag) {
  ThrottleConfig* config = Registry().Find(tag);
  if (!config) return true;

  const int64_t now = GetTime();
  if (config->IsLocked) {
    if (now - config->LastLockedTime < config->LockTimes) return false;
    ReFreshThrottleMethod(tag, ReFreshThrottleType::Current);
  }
  if (++config->CurrentCounts == 1) config->CurrentLifeStartTime = now;
  if (config->CurrentCounts <= config->LimitCounts) return true;
  Lock(*config, now);
  return false;
}

void ReFreshThrottleMethod(std::string_view tag, ReFreshThrottleType type) {
  ThrottleConfig* config = Registry().Find(tag);
  if (!config) return;
  switch (type) {
    case ReFreshThrottleType::Complete:
      config->HasLockedCounts = 0;
      [[fallthrough]];
    case ReFreshThrottleType::Current:
      config->IsLocked = false;
      config->CurrentCounts = 0;
  }
}

void StartNewLife(ThrottleConfig& config) {
  config.CurrentCounts = 0;
  config.CurrentLifeStartTime = GetTime();
}

void Update() {
  const int64_t now = GetTime();
  for (auto& [tag, config] : Registry()) {
    const bool lock_is_over = now - config.LastLockedTime > config.LockTimes;
    const bool has_window = config.CurrentLifeStartTime != ThrottleConfig::kNoWindow;
    if (lock_is_over && has_window && now - config.CurrentLifeStartTime > config.DetectTimes) StartNewLife(config);
  }
}

int64_t GetTime() { return Runtime::Current().Clock().RealTime() / 1ms; }

}  // namespace ViviRor::Util::ThrottleUtils
