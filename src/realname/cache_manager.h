#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "core/libs/singleton.h"
#include "realname/model.h"

// The cache files and their entries. All times are Unix seconds of the server's clock.
namespace Tavimor::RealName {
inline namespace Model {

/// A user's identity, without the number and the gender.
struct RealNameCacheDataItem {
  std::string Version;
  std::string Tag;
  Model::DataFrom DataFrom = Model::DataFrom::Local;
  int64_t BirthDay = 0;
  std::string Name;
  std::string Uid;
  int64_t LastUpdateTime = 0;
  std::optional<std::string> Extra;

  static constexpr auto JsonFields() {
    using Self = RealNameCacheDataItem;
    return Json::Fields(Json::Field("Version", &Self::Version), Json::Field("Tag", &Self::Tag),
                        Json::Field("DataFrom", &Self::DataFrom), Json::Field("BirthDay", &Self::BirthDay),
                        Json::Field("Name", &Self::Name), Json::Field("Uid", &Self::Uid),
                        Json::Field("LastUpdateTime", &Self::LastUpdateTime), Json::Field("Extra", &Self::Extra));
  }
};

/// One session of play, known by its start.
struct AntiAddictionPlaytimeRecord {
  /// How many seconds of `Playtime`, from the start on, the service has been told of.
  int64_t HasReportedTimes = 0;
  bool Alive = false;
  int64_t StartUnix = 0;
  int64_t EndUnix = 0;
  int64_t Playtime = 0;
  std::optional<std::string> Extra;

  static constexpr auto JsonFields() {
    using Self = AntiAddictionPlaytimeRecord;
    return Json::Fields(Json::Field("HasReportedTimes", &Self::HasReportedTimes), Json::Field("Alive", &Self::Alive),
                        Json::Field("StartUnix", &Self::StartUnix), Json::Field("EndUnix", &Self::EndUnix),
                        Json::Field("Playtime", &Self::Playtime), Json::Field("Extra", &Self::Extra));
  }
};

/// Part of the file format; nothing here writes one.
struct AntiAddictionPurchaseRecord {
  int64_t PurchaseTime = 0;
  double PurchaseAmount = 0;
  std::optional<std::string> Extra;

  static constexpr auto JsonFields() {
    using Self = AntiAddictionPurchaseRecord;
    return Json::Fields(Json::Field("PurchaseTime", &Self::PurchaseTime),
                        Json::Field("PurchaseAmount", &Self::PurchaseAmount), Json::Field("Extra", &Self::Extra));
  }
};

/// What a user has spent and played.
struct AntiAddictionCacheDataItem {
  std::string Version;
  std::string Tag;
  std::string Uid;
  /// The month's total in yuan, and when the service told it.
  double MonthPurchaseAmount = 0;
  int64_t PurchaseMonthUnix = 0;
  std::vector<AntiAddictionPlaytimeRecord> PlaytimeRecords;
  std::vector<AntiAddictionPurchaseRecord> PurchaseRecords;

  /// Null when no session starts then.
  AntiAddictionPlaytimeRecord* RecordAt(int64_t startUnix);

  static constexpr auto JsonFields() {
    using Self = AntiAddictionCacheDataItem;
    return Json::Fields(Json::Field("Version", &Self::Version), Json::Field("Tag", &Self::Tag),
                        Json::Field("Uid", &Self::Uid), Json::Field("MonthPurchaseAmount", &Self::MonthPurchaseAmount),
                        Json::Field("PurchaseMonthUnix", &Self::PurchaseMonthUnix),
                        Json::Field("PlaytimeRecords", &Self::PlaytimeRecords),
                        Json::Field("PurchaseRecords", &Self::PurchaseRecords));
  }
};

/// A file's content: an entry for each user of the device, by user id.
template <typename Item>
struct CacheDataDict {
  OrderedMap<std::string, std::optional<Item>> Datas;

  static constexpr auto JsonFields() { return Json::Fields(Json::Field("Datas", &CacheDataDict::Datas)); }
};
using RealNameCacheDataDict = CacheDataDict<RealNameCacheDataItem>;
using AntiAddictionCacheDataDict = CacheDataDict<AntiAddictionCacheDataItem>;

}  // namespace Model

namespace Config {

/// Reads and writes the encrypted cache files, whole and at every call. A file that cannot be read counts as missing,
/// and the next save replaces it; a save that fails throws `IoError`. Main thread only.
class RealNameCacheManager : public Services::Core::Libs::Singleton<RealNameCacheManager> {
 public:
  using Path = std::filesystem::path;

  static constexpr const char* Version = "4";
  /// Whether this build understands an entry of that version.
  static bool IsCompatible(std::string_view version);

  /// A policy's file, in the app's internal folder.
  static Path PathOf(std::string_view folder, std::string_view tag);

  std::optional<RealNameCacheDataDict> LoadRealNameCacheData(const Path& path) const;
  std::optional<RealNameCacheDataItem> LoadRealNameCacheDataByUid(std::string_view uid, const Path& path) const;
  void SaveRealNameCacheData(const RealNameCacheDataItem& item, const Path& path) const;

  std::optional<AntiAddictionCacheDataDict> LoadAntiAddictionCacheData(const Path& path) const;
  std::optional<AntiAddictionCacheDataItem> LoadAntiAddictionCacheDataByUid(std::string_view uid,
                                                                            const Path& path) const;
  void SaveAntiAddictionCacheData(const AntiAddictionCacheDataItem& item, const Path& path) const;
};

}  // namespace Config
}  // namespace Tavimor::RealName
