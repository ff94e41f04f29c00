/*
 * Keeps identities and play limits in encrypted JSON files, with one entry per user id. A single
 * template does the work for both kinds of entry, and the manager's methods choose its instance
 * and pass the path on. A save loads the whole file, sets one user's entry and writes everything
 * back, so the other users' entries survive. Lookups hand out copies, so a changed entry reaches
 * the file only when it is saved again.
 */
#include "realname/cache_manager.h"

#include <algorithm>

#include "base/files.h"
#include "base/numbers.h"
#include "platform/runtime/build_settings.h"
#include "sdkkit/files/json_util.h"

namespace Tavimor::RealName {

// Matches the start to the exact second and takes the first hit. The pointer leads into
// `PlaytimeRecords`, so adding or removing records can invalidate it.
AntiAddictionPlaytimeRecord* AntiAddictionCacheDataItem::RecordAt(int64_t startUnix) {
  const auto found = std::ranges::find(PlaytimeRecords, startUnix, &AntiAddictionPlaytimeRecord::StartUnix);
  return found == PlaytimeRecords.end() ? nullptr : &*found;
}

namespace Config {
namespace {

using namespace ViviRor::Util;
using Path = std::filesystem::path;

// Loading and saving must use the same key, or a file written by one could not be read by the
// other.
const std::string& secretKey() { return Runtime::Current().Settings().RealNameCacheKey; }

/// The files of one kind of entry.
template <typename Item>
struct CacheFiles {
  std::string_view LogName;

  std::optional<CacheDataDict<Item>> Load(const Path& path) const {
    if (FileUtil::Exists(path)) return JsonUtil::LoadJsonWithCrypt<CacheDataDict<Item>>(path, secretKey());
    Log::Info("{} file not exist", LogName);
    return std::nullopt;
  }

  std::optional<Item> LoadByUid(std::string_view uid, const Path& path) const {
    const auto file = Load(path);
    // Absence has two levels: a null pointer means no file or no such uid, while an empty optional
    // means that the uid is stored with a null value. Only the second is logged as an error, and
    // the caller gets `nullopt` for both.
    const std::optional<Item>* entry = file ? file->Datas.Find(uid) : nullptr;
    if (!entry) return std::nullopt;
    if (!*entry) Log::Error("{}Item is null, but uid key exist in cache data", LogName);
    return *entry;
  }

  void Save(const Item& item, const Path& path) const {
    auto file = Load(path).value_or(CacheDataDict<Item>());
    // The entry is filed under the item's own `Uid`, so that must be filled in before saving.
    file.Datas.Set(item.Uid, item);
    CreateFolders(path.parent_path());
    JsonUtil::SaveJsonWithCrypt(file, path, secretKey());
    Log::Info("Save{} success", LogName);
  }
};

constexpr CacheFiles<RealNameCacheDataItem> kIdentities{"RealNameCacheData"};
constexpr CacheFiles<AntiAddictionCacheDataItem> kLimits{"AntiAddictionCacheData"};

}  // namespace

bool RealNameCacheManager::IsCompatible(std::string_view version) {
  const auto number = ParseInteger(version);
  // Text that is no number is refused. With `Version` at "4", entries of "3" and "4" pass and one
  // of "5" does not.
  return number && number <= ParseInteger(Version);
}

Path RealNameCacheManager::PathOf(std::string_view folder, std::string_view tag) {
  return FileUtil::InternalPersistentPath() / folder / ("Cache_" + std::string(tag));
}

std::optional<RealNameCacheDataDict> RealNameCacheManager::LoadRealNameCacheData(const Path& path) const {
  return kIdentities.Load(path);
}

std::optional<RealNameCacheDataItem> RealNameCacheManager::LoadRealNameCacheDataByUid(std::string_view uid,
                                                                                      const Path& path) const {
  return kIdentities.LoadByUid(uid, path);
}

void RealNameCacheManager::SaveRealNameCacheData(const RealNameCacheDataItem& item, const Path& path) const {
  kIdentities.Save(item, path);
}

std::optional<AntiAddictionCacheDataDict> RealNameCacheManager::LoadAntiAddictionCacheData(const Path& path) const {
  return kLimits.Load(path);
}

std::optional<AntiAddictionCacheDataItem> RealNameCacheManager::LoadAntiAddictionCacheDataByUid(
    std::string_view uid, const Path& path) const {
  return kLimits.LoadByUid(uid, path);
}

void RealNameCacheManager::SaveAntiAddictionCacheData(const AntiAddictionCacheDataItem& item, const Path& path) const {
  kLimits.Save(item, path);
}

}  // namespace Config
}  // namespace Tavimor::RealName
