#pragma once

#include <filesystem>
#include <string>

#include "base/async/task.h"
#include "sdkkit/common.h"

// Single files over HTTP. Usable from any thread.
namespace ViviRor::Util {

namespace HttpDownload {

/// Fetches `url` into `localfile` in up to `retry` attempts, at least one, and ends on the pool. A failure is logged
/// and leaves the file as it was. `checkEtag` offers the file's MD5 to the server, whose 304 then counts as success.
Task<bool> Download(std::string url, std::filesystem::path localfile, bool checkEtag, int retry = 1);

}  // namespace HttpDownload

namespace HttpUpload {

/// Posts the file as the form field "file" and gives the text of the answer. An error status is thrown, like every
/// other failure. It blocks until the pool has done the work, so do not call it on the pool.
std::string Upload(const std::string& url, const std::string& path);

}  // namespace HttpUpload
}  // namespace ViviRor::Util
