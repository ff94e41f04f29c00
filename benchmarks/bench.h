#pragma once

#include <functional>
#include <future>
#include <string>

#include "base/async/task.h"
#include "platform/runtime/build_settings.h"
#include "platform/runtime/runtime.h"
#include "support/temp_folder.h"

namespace Tavimor::Bench {

struct Outcome {
  double Figure = 0;
  /// What the figure was made of.
  std::string Detail;
};

/// Times both in turn, several times over so that neither gets the machine's quieter moments, and gives the median of
/// the ratios. Each runs once beforehand, untimed. `repeats` says how many operations one call makes, for the detail.
Outcome Compare(const std::function<void()>& subject, const std::function<void()>& yardstick, int repeats = 1);

/// A runtime on the real clock, over empty folders, that logs nothing.
struct Process {
  Testing::TempFolder Folder;
  Tavimor::Runtime Runtime{{}, {.Folders = {.Data = Folder.Path(), .Internal = Folder.Path()}, .LogSink = nullptr}};
};

/// Blocks until work that needs no frames has ended.
template <typename T>
T Wait(Task<T> task) {
  const auto done = std::make_shared<std::promise<void>>();
  task.OnDone([done] { done->set_value(); });
  done->get_future().wait();
  return std::move(task).Get();
}

/// A benchmark that measures the wrong thing must not pass.
inline void Require(bool holds, const char* what) {
  if (!holds) throw Error(std::string("Not so: ") + what);
}

Outcome ApiCall();
Outcome ApiParallel();
Outcome JsonRead();
Outcome JsonGrowth();
Outcome UpdateTime();
Outcome UpdateMemory();
Outcome UpdateMainThread();
Outcome IdleAllocations();
Outcome JniCall();
Outcome PushDelivery();
Outcome QuantizerGrowth();
Outcome TextSearch();
Outcome TextSearchMalformed();
Outcome TextSearchGrowth();
Outcome TextWords();
Outcome PreferencesWrite();

}  // namespace Tavimor::Bench
