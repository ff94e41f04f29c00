#pragma once

#include <cstdint>

#include "base/date_time.h"
#include "boot/common.h"

namespace Zell::Framework {

/// The game's frame clock, in seconds. Main thread only.
class ITime {
 public:
  virtual ~ITime() = default;

  /// Applies on top of the runtime's time scale, from the next update.
  virtual float TimeScale() const = 0;
  virtual void SetTimeScale(float scale) = 0;

  /// In debug mode game time moves only by the steps that `TickDebugMode` arms, one for each update.
  virtual bool DebugMode() const = 0;
  virtual void SetDebugMode(bool enabled) = 0;
  virtual void TickDebugMode(float seconds) = 0;

  /// The game calls this once a frame.
  virtual void Update() = 0;

  virtual float GetDeltaTime() const = 0;
  virtual float GetCurFrameTime() const = 0;
  virtual float GetLastFrameTime() const = 0;
  virtual int GetFrameCount() const = 0;
  /// Over the last whole second of real time.
  virtual float GetCurFPS() const = 0;
  virtual float GetNowRealTime() const = 0;
  virtual float GetDeltaRealTime() const = 0;
};

/// The clock that the game module makes, and the server's time as it was last heard. Main thread only.
class ZellTime final : public ITime {
 public:
  ZellTime();
  ~ZellTime() override;
  ZellTime(const ZellTime&) = delete;
  ZellTime& operator=(const ZellTime&) = delete;

  /// The clock made last, for as long as it lives; otherwise null.
  static ITime* GetInstance();

  /// Server time in Unix milliseconds; 0 until it is recorded.
  static void SetTimeStamp(int64_t timeStamp);
  static int64_t GetTimeStamp();
  /// The real time that updates have counted since a stamp was first recorded.
  static float curLoginTime();

  /// Despite its name, the device's time in UTC.
  static DateTime GetTimeFromServer();
  /// In the device's zone.
  static DateTime FromLongTimeStamp(int64_t timeStamp);
  static TimeSpan GetTodayLeftTime();

  float TimeScale() const override { return mTimeScale; }
  void SetTimeScale(float scale) override { mTimeScale = scale; }
  bool DebugMode() const override { return debug_mode_; }
  void SetDebugMode(bool enabled) override { debug_mode_ = enabled; }
  void TickDebugMode(float seconds) override;
  void Update() override;
  float GetDeltaTime() const override { return game_.Delta(); }
  float GetCurFrameTime() const override { return game_.Current; }
  float GetLastFrameTime() const override { return game_.Last; }
  int GetFrameCount() const override { return mGameFrameIndex; }
  float GetCurFPS() const override { return mCurFPS; }
  float GetNowRealTime() const override;
  float GetDeltaRealTime() const override { return real_.Delta(); }

 private:
  /// A time at this update and at the one before.
  struct Reading {
    float Current = 0;
    float Last = 0;

    float Delta() const { return Current - Last; }
    void MoveTo(float now) { *this = {now, Current}; }
  };

  float TakeStep();
  void CountFps();

  Reading real_;
  Reading engine_;
  Reading game_;
  int mGameFrameIndex = 0;
  float mCurFPS = 0;
  float mFPSDeltaTick = 0;
  int mFPSFrameCount = 0;
  bool mTickCurFrame = false;
  float mTickFrameTime = 0;
  float mTimeScale = 1;
  bool debug_mode_ = false;
};

}  // namespace Zell::Framework
