#pragma once

#include <string>
#include <vector>

namespace Tavimor::Testing {

struct ZipEntry {
  std::string Name;  ///< Written as it is, however hostile. A folder ends with "/".
  std::string Content;
  bool IsLink = false;
  bool Compressed = true;
};

/// The bytes of a zip archive.
std::string BuildZip(const std::vector<ZipEntry>& entries);

}  // namespace Tavimor::Testing
