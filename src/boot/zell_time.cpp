#include "boot/zell_time.h"

#include "platform/render/commands.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/runtime.h"

namespace Zell::Framework {
namespace {

struct SharedTime {
  ITime* msIntance = nullptr;
  int64_t LoginTimeStamp = 0;
  float curLoginTime = 0;
  bool needRecordLoginTime = false;
};

SharedTime& Shared() { return Runtime::Current().Get<SharedTime>(); }

}  // namespace

ZellTime::ZellTime() { Shared().msIntance = this; }

ZellTime::~ZellTime() {
  Runtime* runtime = Runtime::TryCurrent();
  SharedTime* shared = runtime ? runtime->Find<SharedTime>() : nullptr;
  if (shared && shared->msIntance == this) shared->msIntance = nullptr;
}

ITime* ZellTime::GetInstance() { return Shared().msIntance; }

void ZellTime::SetTimeStamp(int64_t timeStamp) {
  Shared().LoginTimeStamp = timeStamp;
  Shared().needRecordLoginTime = true;
}

int64_t ZellTime::GetTimeStamp() { return Shared().LoginTimeStamp; }

float ZellTime::curLoginTime() { return Shared().curLoginTime; }

DateTime ZellTime::GetTimeFromServer() { return Runtime::Current().Clock().UtcNow(); }

DateTime ZellTime::FromLongTimeStamp(int64_t timeStamp) {
  return Runtime::Current().Clock().ToLocal(DateTime::FromUnixMilliseconds(timeStamp));
}

TimeSpan ZellTime::GetTodayLeftTime() {
  return std::chrono::days(1) - Runtime::Current().Clock().LocalNow().TimeOfDay();
}

void ZellTime::TickDebugMode(float seconds) {
  if (!debug_mode_) return;
  mTickCurFrame = true;
  mTickFrameTime = seconds;
}

float ZellTime::GetNowRealTime() const { return static_cast<float>(ToSeconds(Runtime::Current().Clock().RealTime())); }

void ZellTime::Update() {
  const FrameTime& frame = Runtime::Current().Time();
  real_.MoveTo(GetNowRealTime());
  engine_.MoveTo(static_cast<float>(frame.Time));
  game_.MoveTo(game_.Current + TakeStep() * mTimeScale);
  CountFps();
  if (SharedTime& shared = Shared(); shared.needRecordLoginTime) shared.curLoginTime += real_.Delta();
  Render::SetGlobal("_UnscaledTime", static_cast<float>(frame.UnscaledTime));
}

float ZellTime::TakeStep() {
  if (debug_mode_ && !std::exchange(mTickCurFrame, false)) return 0;
  ++mGameFrameIndex;
  return debug_mode_ ? mTickFrameTime : engine_.Delta();
}

void ZellTime::CountFps() {
  ++mFPSFrameCount;
  mFPSDeltaTick += real_.Delta();
  if (mFPSDeltaTick < 1) return;
  mCurFPS = static_cast<float>(std::exchange(mFPSFrameCount, 0)) / std::exchange(mFPSDeltaTick, 0);
}

}  // namespace Zell::Framework
