#pragma once

#include <filesystem>
#include <optional>

#include "platform/runtime/runtime.h"
#include "platform/scene/component.h"
#include "sdkkit/files/json_util.h"

namespace ViviRor::Util {

/// The process's one record of class `T`, kept as plain JSON in the internal files folder. An index of 0 or more picks
/// a slot with a file of its own. One thread uses it at a time.
template <typename T>
class SerializedData {
 public:
  /// "n.c.data" for a class `N::C`, and "n.c3.data" for its slot 3.
  static std::filesystem::path Path() { return Current().Stem + ".data"; }
  static std::filesystem::path GetPath(int index) {
    std::filesystem::path path = index < 0 ? Path().string() : fmt::format("{}{}.data", Current().Stem, index);
    Log::Info(path.string());
    return path;
  }

  /// The index of the last `Load`; -1 before it.
  static int currentIndex() { return Current().Index; }

  /// Loads the record at its first use. A later `Load` changes it in place.
  static T& data() {
    if (!Current().Record) Load(currentIndex());
    return *Current().Record;
  }

  /// A file that cannot be read gives a new record, and stays until the next `Save`.
  static void Load(int index) {
    std::optional<T> loaded;
    RunGuarded([&] { loaded = JsonUtil::LoadJson<T>(GetPath(index)); });
    if (!loaded) Log::Error("Load Data {} Fail, Create New. ", ShortTypeName(typeid(T)));
    Current().Index = index;
    Current().Record = std::move(loaded).value_or(T());
  }

  /// A negative index stands for the current one.
  static void Save(int index = -1) { JsonUtil::SaveJson(data(), GetPath(index < 0 ? currentIndex() : index)); }

 private:
  struct State {
    const std::string Stem = FileUtil::InternalPersistentPath() / ToLower(FullTypeName(typeid(T)));
    int Index = -1;
    std::optional<T> Record;
  };

  static State& Current() { return Runtime::Current().Get<State>(); }
};

}  // namespace ViviRor::Util
