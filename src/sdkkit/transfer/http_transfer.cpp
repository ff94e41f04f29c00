#include "sdkkit/transfer/http_transfer.h"

#include "base/async/waits.h"
#include "base/files.h"
#include "base/text.h"
#include "platform/http/client.h"
#include "platform/runtime/runtime.h"
#include "sdkkit/files/file_util.h"

namespace ViviRor::Util {
namespace {

constexpr int kNotModified = 304;

void RequireSuccess(const Http::Response& response) {
  if (!response.IsSuccess()) throw Error(fmt::format("The server answered with status {}.", response.Status));
}

Task<> DownloadOnce(std::string url, std::filesystem::path file, bool check_etag) {
  CreateFolders(std::filesystem::absolute(file).parent_path());
  Http::Request request{.Url = std::move(url)};
  if (check_etag) request.Headers.Set("If-None-Match", FileUtil::GetMD5HashFromFile(file));

  const Http::Response response =
      co_await std::make_shared<Http::Client>()->StartDownload(std::move(request), file).Done;
  if (check_etag && response.Status == kNotModified) co_return Log::Info("File not changed: {}", file.string());
  RequireSuccess(response);
}

/// Escaped as browsers do it, so that no name can end its header.
std::string FormFileName(const std::string& path) {
  const std::string name = path.substr(path.find_last_of("/\\") + 1);
  return ReplaceAll(ReplaceAll(ReplaceAll(name, "\"", "%22"), "\r", "%0D"), "\n", "%0A");
}

Http::Request FormRequest(const std::string& url, const std::string& path) {
  const std::string boundary = fmt::format("{:X}", Runtime::Current().Clock().LocalNow().Ticks());
  return {.Method = "POST",
          .Url = url,
          .Headers = {{"Content-Type", "multipart/form-data;charset=utf-8;boundary=" + boundary}},
          .Body = fmt::format("\r\n--{0}\r\n"
                              "Content-Disposition:form-data;name=\"file\";filename=\"{1}\"\r\n"
                              "Content-Type:application/octet-stream\r\n\r\n"
                              "{2}\r\n--{0}--\r\n",
                              boundary, FormFileName(path), FileUtil::ReadByte(path)),
          .KeepsCookies = true};
}

}  // namespace

Task<bool> HttpDownload::Download(std::string url, std::filesystem::path localfile, bool checkEtag, int retry) {
  co_await OnPool();
  for (int attempt = 1; attempt <= std::max(retry, 1); ++attempt) {
    try {
      co_await DownloadOnce(url, localfile, checkEtag);
      co_return true;
    } catch (const Error& error) {
      Log::Info(Describe(error));
    }
  }
  co_return false;
}

std::string HttpUpload::Upload(const std::string& url, const std::string& path) {
  const Task<Http::Response> sending = std::make_shared<Http::Client>()->Send(FormRequest(url, path));
  BlockUntilDone(sending);

  const Http::Response response = sending.Get();
  RequireSuccess(response);
  return DecodeText(response.Body);
}

}  // namespace ViviRor::Util
