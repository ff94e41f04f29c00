#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/libs/injection.h"
#include "core/libs/json_helper.h"
#include "core/libs/singleton.h"

namespace Tavimor::Services::Core::Libs {

/// Objects are stored as indented JSON. An empty text is no value; one that does not parse raises, so that a damaged
/// entry is never taken for a missing one and overwritten.
template <typename T>
T ParseStoredObject(std::string_view text) {
  return text.empty() ? T{} : JsonHelper::Instance().ParseJson<T>(text);
}

/// Key-value storage.
class IDataAgent {
 public:
  virtual ~IDataAgent() = default;

  virtual bool HasKey(std::string_view key) = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual int32_t GetInt(std::string_view key, int32_t default_value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view default_value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual float GetFloat(std::string_view key, float default_value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  /// Flushes to durable storage.
  virtual void Save() = 0;
  /// Removes every entry.
  virtual void DeleteData() = 0;

  template <typename T>
  T GetObject(std::string_view key) {
    return ParseStoredObject<T>(GetString(key, ""));
  }
  void SetObject(std::string_view key, Json::Source value);
};

/// File storage.
class IFileAgent {
 public:
  virtual ~IFileAgent() = default;

  virtual std::filesystem::path InternalPersistentPath() = 0;
  virtual void WriteFile(const std::filesystem::path& path, std::string_view contents) = 0;
  virtual std::string ReadFile(const std::filesystem::path& path) = 0;
  virtual void WriteByte(const std::filesystem::path& path, std::string_view contents) = 0;
  virtual std::string ReadByte(const std::filesystem::path& path) = 0;
  virtual bool Exists(const std::filesystem::path& path) = 0;
  /// A missing file is no error.
  virtual void DeleteFile(const std::filesystem::path& path) = 0;

  void WriteObject(Json::Source obj, const std::filesystem::path& path);
  template <typename T>
  T ReadObject(const std::filesystem::path& path) {
    return ParseStoredObject<T>(ReadFile(path));
  }
};

/// The storage facade of the services, usable from any thread that its agents are. Before `Init` every operation
/// throws `InvalidOperationError`.
class DataHelper final : public Singleton<DataHelper>,
                         public InitEx<IDataAgent, IFileAgent>,
                         public IDataAgent,
                         public IFileAgent {
 public:
  void Init(std::shared_ptr<IDataAgent> data, std::shared_ptr<IFileAgent> files, bool force) override;

  bool HasKey(std::string_view key) override { return Data()->HasKey(key); }
  void SetInt(std::string_view key, int32_t value) override { Data()->SetInt(key, value); }
  int32_t GetInt(std::string_view key, int32_t fallback) override { return Data()->GetInt(key, fallback); }
  void SetString(std::string_view key, std::string_view value) override { Data()->SetString(key, value); }
  std::string GetString(std::string_view key, std::string_view fallback) override {
    return Data()->GetString(key, fallback);
  }
  void SetFloat(std::string_view key, float value) override { Data()->SetFloat(key, value); }
  float GetFloat(std::string_view key, float fallback) override { return Data()->GetFloat(key, fallback); }
  void DeleteKey(std::string_view key) override { Data()->DeleteKey(key); }
  void Save() override { Data()->Save(); }
  void DeleteData() override { Data()->DeleteData(); }

  std::filesystem::path InternalPersistentPath() override { return Files()->InternalPersistentPath(); }
  void WriteFile(const std::filesystem::path& path, std::string_view text) override { Files()->WriteFile(path, text); }
  std::string ReadFile(const std::filesystem::path& path) override { return Files()->ReadFile(path); }
  void WriteByte(const std::filesystem::path& path, std::string_view data) override { Files()->WriteByte(path, data); }
  std::string ReadByte(const std::filesystem::path& path) override { return Files()->ReadByte(path); }
  bool Exists(const std::filesystem::path& path) override { return Files()->Exists(path); }
  void DeleteFile(const std::filesystem::path& path) override { Files()->DeleteFile(path); }

 private:
  std::shared_ptr<IDataAgent> Data() const;
  std::shared_ptr<IFileAgent> Files() const;

  AgentSlot<IDataAgent> dataAgent;
  AgentSlot<IFileAgent> fileAgent;
};

/// The device's preferences and files. A write to a place where it is not allowed is logged and left undone.
class ConcreteDataFileAgent final : public IDataAgent, public IFileAgent {
 public:
  bool HasKey(std::string_view key) override;
  void SetInt(std::string_view key, int32_t value) override;
  int32_t GetInt(std::string_view key, int32_t default_value) override;
  void SetString(std::string_view key, std::string_view value) override;
  std::string GetString(std::string_view key, std::string_view default_value) override;
  void SetFloat(std::string_view key, float value) override;
  float GetFloat(std::string_view key, float default_value) override;
  void DeleteKey(std::string_view key) override;
  /// The preferences commit every write at once.
  void Save() override {}
  void DeleteData() override;

  /// The Android side's answer; the persistent data folder when there is none.
  std::filesystem::path InternalPersistentPath() override;
  /// Anywhere but in the read-only folders.
  void WriteFile(const std::filesystem::path& path, std::string_view contents) override;
  std::string ReadFile(const std::filesystem::path& path) override;
  /// Only in the persistent data folder.
  void WriteByte(const std::filesystem::path& path, std::string_view contents) override;
  /// Also takes a "file://" address.
  std::string ReadByte(const std::filesystem::path& path) override;
  bool Exists(const std::filesystem::path& path) override;
  void DeleteFile(const std::filesystem::path& path) override;
};

/// Gives the log, JSON and storage facades the library's own agents, and has the log echo to the engine's.
void InstallDefaultAgents();

}  // namespace Tavimor::Services::Core::Libs
