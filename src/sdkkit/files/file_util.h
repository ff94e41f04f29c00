#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "sdkkit/common.h"

/// Whole files, with the rules of the app's folders. Usable from any thread; failures are `IoError`s.
namespace ViviRor::Util::FileUtil {

/// The activity's files folder. When the Android side cannot be asked, that is logged and this is the data folder.
std::filesystem::path InternalPersistentPath();

/// A file of the package that cannot be read is empty. Any other missing file is a `FileNotFoundError`.
std::string ReadFile(const std::filesystem::path& path);
std::string ReadByte(const std::filesystem::path& path);

bool Exists(const std::filesystem::path& path);

/// Creates or replaces a file in a folder that exists. Inside the package it only logs an error.
void WriteFile(const std::filesystem::path& path, std::string_view contents);
/// The same, but it only logs an error anywhere outside the data folder.
void WriteByte(const std::filesystem::path& path, std::string_view contents);

/// In upper case; empty for a missing file.
std::string GetMD5HashFromFile(const std::filesystem::path& fileName);

}  // namespace ViviRor::Util::FileUtil
