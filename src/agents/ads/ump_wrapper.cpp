/*
 * Runs the consent flow off the caller's thread and tells subscribers the outcome. The first Join
 * starts the flow, which updates the consent info, shows the form if required and then publishes
 * whether ads may be requested. If they already may, an early "true" goes out first, so a
 * subscriber can be called twice. One recursive mutex orders joins and answers, and last_answer_
 * serves those who join late.
 */
#include "agents/ads/ump_wrapper.h"

#include <mutex>
#include <thread>

#include <unistd.h>

#include "agents/build_config.h"
#include "base/async/waits.h"
#include "platform/android/java_bridge.h"
#include "platform/plugins/consent_sdk.h"
#include "platform/runtime/runtime.h"

namespace ViviRor::Wrapper {
namespace {

using Plugins::ConsentSdk;
using UMPWrapper::Answers;

/// The thread is attached for the call, and not for the wait that follows it.
template <typename Method>
auto CallAttached(Method method) {
  const Android::ThreadAttachment attachment;
  return (ConsentSdk::Instance().*method)();
}

Task<> UpdateConsentInfo() {
  Log::Info("[MT] UMP Update,Current Thread id:{0}", gettid());
  // An error is logged and does not end the flow: the form is still tried, and an answer still
  // follows.
  if (const auto error = co_await CallAttached(&ConsentSdk::UpdateConsentInfo)) {
    Log::Error("[MT] UMP Error，consentError：{0}", fmt::format("{} ({})", error->Message, error->Code));
  }
  Log::Info("[MT] UMP Get Info Success");
}

Task<> ShowFormIfRequired() {
  Log::Info("[MT] UMP To LoadAndShowConsentFormIfRequired start");
  co_await OnPool();
  Log::Info("[MT] UMP To LoadAndShowConsentFormIfRequired Current Thread:{0}", gettid());
  if (const auto error = co_await CallAttached(&ConsentSdk::LoadAndShowFormIfRequired)) {
    Log::Error("[MT] UMP To LoadAndShowConsentFormIfRequired formError Error Code: {0} Error Message:{1}", error->Code,
               error->Message);
    ATTrackingManagerWrapperCS::RequestIDFA();
  }
  Log::Info("[MT] UMP To LoadAndShowConsentFormIfRequired Success");
}

class ConsentFlow {
 public:
  static ConsentFlow& Instance() { return Runtime::Current().Get<ConsentFlow>(); }

  Answers Answered;

  void Join(const Answers::Handler& subscriber) {
    const std::lock_guard lock(mutex_);
    if (subscriber) Answered.Add(subscriber);
    // The subscriber was added before the start, so an early answer inside Start reaches it
    // through Answered. Later callers get last_answer_ if there is one, and otherwise wait for the
    // next Answer.
    if (!std::exchange(started_, true)) return Start();
    if (subscriber && last_answer_) subscriber(*last_answer_);
  }

 private:
  void Start() {
    Log::Info("[MT] UMP before Update,Current Thread id:{0}", gettid());
    thread_ = std::jthread([this, work = Runtime::Current().TrackWork()]() mutable {
      Ask();
      work.Reset();
    });
    on_quitting_ = Runtime::Current().Quitting.Subscribe([this] { thread_.join(); });
    Log::Info("[MT] {0} Wrapper Init End", EnumName(UMPWrapper::SdkType));

    if (!UMPWrapper::CanRequestAds()) return;
    Log::Info("[MT] Action Need Not to Wait Init");
    // Join still holds the mutex here, so the answer from the flow has to wait and this one goes
    // out first. Answer can lock again on this thread because the mutex is recursive.
    Answer("true");
  }

  Task<> Ask() {
    co_await UpdateConsentInfo();
    co_await ShowFormIfRequired();
    const std::string answer = CallAttached(&ConsentSdk::CanRequestAds) ? "true" : "false";
    co_await OnPool();
    Log::Info("[MT] UMP onInitlize Invoke {0},Current Thread:{1}", answer, gettid());
    Answer(answer);
  }

  void Answer(const std::string& answer) {
    const std::lock_guard lock(mutex_);
    // Stored before the subscribers run, so that one of them that joins again gets this answer and
    // not the one before.
    last_answer_ = answer;
    Answered.ForEach([&](const auto& subscriber) { RunGuarded([&] { subscriber(answer); }); });
  }

  // Held while subscribers run, so that an older answer cannot reach one of them after the form's.
  std::recursive_mutex mutex_;
  bool started_ = false;
  std::optional<std::string> last_answer_;
  std::jthread thread_;
  Subscription on_quitting_;
};

}  // namespace

bool UMPWrapper::Enable() { return Config::BuildHas(SdkType); }

Answers& UMPWrapper::onInitlize() { return ConsentFlow::Instance().Answered; }

void UMPWrapper::InitAsync(Answers::Handler onInit) {
  if (Enable()) return ConsentFlow::Instance().Join(onInit);
  if (onInit) onInit("true");
}

bool UMPWrapper::CanRequestAds() {
  if (Enable()) return ConsentSdk::Instance().CanRequestAds();
  Log::Info("[MT] call CanRequestAds fail. this channel not Enable UMP return true");
  return true;
}

void ATTrackingManagerWrapperCS::RequestIDFA() { Log::Info("IDFA请求只在iOS真机平台上有效"); }

}  // namespace ViviRor::Wrapper
