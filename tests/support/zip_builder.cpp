#include "support/zip_builder.h"

#include <sys/stat.h>
#include <zip.h>

#include "base/files.h"
#include "support/temp_folder.h"

namespace Tavimor::Testing {

std::string BuildZip(const std::vector<ZipEntry>& entries) {
  const TempFolder folder;
  const auto path = folder / "built.zip";
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE, nullptr);
  for (const ZipEntry& entry : entries) {
    zip_source_t* source = zip_source_buffer(zip, entry.Content.data(), entry.Content.size(), 0);
    const zip_int64_t index = zip_file_add(zip, entry.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) throw ArgumentError(entry.Name + ": " + zip_strerror(zip));
    if (entry.IsLink) zip_file_set_external_attributes(zip, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    zip_set_file_compression(zip, index, entry.Compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
  }
  if (zip_close(zip) != 0) throw IoError(zip_strerror(zip));
  return ReadFileBytes(path);
}

}  // namespace Tavimor::Testing
