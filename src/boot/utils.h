#pragma once

#include <cstdint>
#include <functional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "ops/text/hyperlink_glyf.h"

/// Small tools that the launcher and the game module share. Any thread may use them, but for `OpenUrl` and
/// `GetVersionText`.
namespace Tavimor::Utils {

enum class CheckVersionType { Less = -1, Equal = 0, More = 1, Error = 2 };

inline constexpr std::string_view HotUpdateVersion = "HotUpdateVersion";

/// How `version` compares with `other`, part by part: 1.10 is more than 1.9, and 1.2 is less than 1.2.0. A part that is
/// no integer gives `Error` once the comparison reaches it, so this is no order for `std::sort`.
CheckVersionType VersionCheck(std::string_view version, std::string_view other);

/// The version of the installed content: that of the last hot update, unless the app itself is newer.
std::string GetGameVersion();
void SetGameVersion(std::string_view version);

/// The line that the game shows in a corner, as in "PID:7  1.0.3 ".
std::string GetVersionText(std::string_view id);

inline std::string GetPlatformName() { return "Android"; }

void OpenUrl(std::string_view url);
void OpenUrl(const GlyfExtension::HyperLinkGlyf::HyperlinkInfoGlyf& link);

/// "1023 bytes", "1.50 KB", "12.00 MB".
std::string ConvertBytesToReadableUnit(int64_t bytes);

/// In 32 lower-case hexadecimal digits.
std::string GetMD5(std::string_view bytes);

/// Makes the process's locale the classic one, for the game's streams. The library's own texts never depend on it.
void InitCulture();

/// The indices below `count`, in the order of `compare`.
std::vector<size_t> SortedIndices(size_t count, const std::function<int(size_t, size_t)>& compare);

/// Sorts by a comparison that answers a negative number, zero or a positive one. One that contradicts itself gives some
/// order of the same items, and one that throws leaves the list as it was.
template <std::ranges::random_access_range List, typename Compare>
void Sort(List& list, Compare compare) {
  const auto order = SortedIndices(std::size(list), [&](size_t a, size_t b) { return compare(list[a], list[b]); });
  std::vector<std::ranges::range_value_t<List>> sorted;
  sorted.reserve(order.size());
  for (const size_t index : order) sorted.push_back(std::move(list[index]));
  std::move(sorted.begin(), sorted.end(), std::begin(list));
}

}  // namespace Tavimor::Utils
