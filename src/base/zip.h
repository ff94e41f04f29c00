#pragma once

#include <filesystem>

namespace Tavimor {

/// Unpacks a zip archive into `folder`, which is created if need be, and replaces files of the same names. It streams,
/// so memory does not grow with the size of the entries, and it blocks: call it on the pool.
///
/// No file is replaced until every entry has been unpacked and has passed its checksum. Throws `FormatError` for a
/// damaged archive and for an entry that is absolute, has a ".." segment or is a link, and `IoError` when the archive
/// cannot be opened or a file cannot be written.
void ExtractZip(const std::filesystem::path& archive, const std::filesystem::path& folder);

}  // namespace Tavimor
