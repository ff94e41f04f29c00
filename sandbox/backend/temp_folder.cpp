/*
 * Makes a uniquely named folder under the system's temporary path and removes it with its
 * contents, ignoring errors because a destructor must not throw.
 */
#include "backend/temp_folder.h"

#include <cstdlib>

#include "base/error.h"

namespace Tavimor::Sandbox {

TempFolder::TempFolder() {
  std::string name = std::filesystem::temp_directory_path() / "tavimor-XXXXXX";
  if (!mkdtemp(name.data())) throw IoError("Cannot create " + name);
  path_ = name;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace Tavimor::Sandbox
