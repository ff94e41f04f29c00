#include "boot/utils.h"

#include <locale>
#include <numeric>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/format.h"
#include "base/numbers.h"
#include "base/text.h"
#include "boot/game_config.h"
#include "platform/device/device.h"
#include "platform/storage/preferences.h"

namespace Tavimor::Utils {
namespace {

template <typename T>
CheckVersionType Compare(T a, T b) {
  if (a == b) return CheckVersionType::Equal;
  return a < b ? CheckVersionType::Less : CheckVersionType::More;
}

/// A merge sort that stays in bounds whatever `compare` answers, which the standard library's sorts do not promise.
std::vector<size_t> SortRun(size_t begin, size_t end, const std::function<int(size_t, size_t)>& compare) {
  if (end - begin <= 1) return std::vector<size_t>(end - begin, begin);
  const std::vector<size_t> left = SortRun(begin, std::midpoint(begin, end), compare);
  const std::vector<size_t> right = SortRun(std::midpoint(begin, end), end, compare);

  std::vector<size_t> merged;
  merged.reserve(end - begin);
  auto next = right.begin();
  for (const size_t index : left) {
    while (next != right.end() && compare(*next, index) < 0) merged.push_back(*next++);
    merged.push_back(index);
  }
  merged.insert(merged.end(), next, right.end());
  return merged;
}

}  // namespace

CheckVersionType VersionCheck(std::string_view version, std::string_view other) {
  const std::vector<std::string> ours = Split(version, ".");
  const std::vector<std::string> theirs = Split(other, ".");
  for (size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i) {
    const std::optional<int32_t> our = ParseInteger(ours[i]);
    const std::optional<int32_t> their = ParseInteger(theirs[i]);
    if (!our || !their) return CheckVersionType::Error;
    if (*our != *their) return Compare(*our, *their);
  }
  return Compare(ours.size(), theirs.size());
}

std::string GetGameVersion() {
  const std::string stored = Preferences::Instance().GetString(HotUpdateVersion);
  const std::string app = Device::Instance().Info().AppVersion;
  return stored.empty() || VersionCheck(stored, app) == CheckVersionType::Less ? app : stored;
}

void SetGameVersion(std::string_view version) { Preferences::Instance().SetString(HotUpdateVersion, version); }

std::string GetVersionText(std::string_view id) {
  using Boot::GameBuildConfig;
  const std::string prefix = id.empty() ? "" : "PID:" + std::string(id) + "  ";
  const bool intranet = GameBuildConfig::Instance().EndPointType == GameBuildConfig::kIntranetServers;
  return prefix + GetGameVersion() + " " + (intranet ? "内网 " + Boot::GameAOTConfig::DistroName() : "");
}

void OpenUrl(std::string_view url) { Device::Instance().OpenUrl(url); }

void OpenUrl(const GlyfExtension::HyperLinkGlyf::HyperlinkInfoGlyf& link) { OpenUrl(link.linkUrl); }

std::string ConvertBytesToReadableUnit(int64_t bytes) {
  constexpr std::pair<double, std::string_view> kUnits[] = {
      {1 << 30, "{0:F2} GB"}, {1 << 20, "{0:F2} MB"}, {1 << 10, "{0:F2} KB"}};
  for (const auto& [unit, format] : kUnits) {
    if (const double count = static_cast<double>(bytes) / unit; count >= 1) return Format(format, count);
  }
  return Format("{0} bytes", bytes);
}

std::string GetMD5(std::string_view bytes) { return ToHex(Md5(bytes)); }

void InitCulture() { std::locale::global(std::locale::classic()); }

std::vector<size_t> SortedIndices(size_t count, const std::function<int(size_t, size_t)>& compare) {
  return SortRun(0, count, compare);
}

}  // namespace Tavimor::Utils
