#pragma once

#include <filesystem>

namespace Tavimor {

/// Where the app keeps its files. The library writes under `Data` and `Internal` only.
struct Folders {
  /// Read-only: the files packed into the app, such as its configuration and the packaged game module.
  std::filesystem::path Package;
  /// Read-only: the library's own templates, scenes and texts (`assets/` in the source tree).
  std::filesystem::path Assets;
  /// The persistent data folder: downloads and user-level state.
  std::filesystem::path Data;
  /// The internal files folder, which only the app can read.
  std::filesystem::path Internal;
};

}  // namespace Tavimor
