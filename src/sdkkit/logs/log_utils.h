#pragma once

#include <cstdint>
#include <string_view>

#include "sdkkit/common.h"

/// The log lines of the kit's modules, and a cache of the whole log on the device. Usable from any thread.
namespace ViviRor::Util::LogUtils {

/// A module is on until it is switched off. Only "EngineIAP" starts off.
void SetLogEnbale(std::string_view moduleName, bool state);

/// Logs "[MT] module msg" if the module is on.
void ShowLog(std::string_view moduleName, std::string_view msg);
/// A line that belongs to no module. No build shows these.
inline void ShowLog(std::string_view /*msg*/) {}

/// Moves the data folder's "mt" to "mt_last", and from then on appends the log to "mt" as one Base64 block every
/// `cacheInterval` milliseconds. It ends when the process has written `cacheSize` bytes, counted as UTF-16. While it
/// runs, another call only changes the two numbers.
void StartLogCache(int cacheInterval, int64_t cacheSize);
/// Waits for a write that is under way. Lines that were not written yet are kept for the next start.
void StopLogCache();
/// Stops the cache and deletes both files.
void ClearLogCache();

}  // namespace ViviRor::Util::LogUtils
