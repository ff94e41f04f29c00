#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "base/error.h"

/// What a game module defines and exports. It runs once, on the main thread, and registers the module's components.
extern "C" [[gnu::visibility("default")]] void TavimorModuleMain();

namespace Tavimor {

/// The bytes are no shared object for this machine, need what this library lacks, or have no entry point.
class ModuleError : public Error {
 public:
  using Error::Error;
};

/// Whether metadata describes exactly what the app was built with, or may describe more.
BOOST_DEFINE_ENUM_CLASS(MetadataMode, Consistent, SuperSet)
BOOST_DEFINE_ENUM_CLASS(MetadataResult, Ok, BadImage, AlreadyRegistered)

/// A loaded module. It is never unloaded, for its code may be on any thread's stack until the process ends.
class Module {
 public:
  explicit Module(void* handle) : handle_(handle) {}

  /// Null when the module exports no such name.
  void* FindSymbol(const char* name) const;

 private:
  void* handle_;
};

/// Loads code at run time. Main thread only.
class ModuleLoader {
 public:
  struct Metadata {
    /// SHA-256, in hexadecimal digits.
    std::string Digest;
    MetadataMode Mode;
  };

  static ModuleLoader& Instance();

  /// Records the metadata of a module that was built into the app. Native code needs nothing more of it.
  MetadataResult RegisterMetadata(std::string_view bytes, MetadataMode mode);
  const std::vector<Metadata>& RegisteredMetadata() const { return metadata_; }

  /// Maps a shared object straight from memory, so that what runs is what was read, and calls its entry point.
  static Module Load(std::string_view bytes);

 private:
  std::vector<Metadata> metadata_;
};

}  // namespace Tavimor
