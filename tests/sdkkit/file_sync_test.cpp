/*
 * Runs folder synchronisation and file upload against a scripted server and a real local folder.
 * Publish sets up the manifest and file replies, Store prepares local files, and Sync returns one
 * result for each listed file. The client compares MD5 values, downloads what differs and deletes
 * what a readable manifest does not list. Request counts matter as much as file contents, since
 * they show retries, skipped downloads and paths refused before any request.
 */
#include "sdkkit/transfer/file_sync.h"

#include <gmock/gmock.h>

#include "base/files.h"
#include "base/gzip.h"
#include "base/json/json.h"
#include "sdkkit/crypt/crypt_util.h"
#include "sdkkit/transfer/http_transfer.h"
#include "support/test_server.h"

namespace ViviRor::Util::FileSync {
namespace {

using namespace Testing;
using enum FileSyncResult;
using testing::ElementsAre;
using testing::Pair;

class FolderSync : public testing::Test {
 protected:
  /// Serves the files, each a path and its content, and a manifest that honours "If-None-Match".
  void Publish(const OrderedMap<std::string, std::string>& files) {
    Manifest manifest;
    for (const auto& [path, content] : files) {
      manifest.files.push_back({path, CryptUtil::GetMD5(content)});
      server_.On("/tables/" + path, Reply{.Body = content});
    }
    // The tag is the uppercase MD5 of the unpacked manifest, so a client must hash the text it
    // stored and not the gzip bytes it received.
    server_.On("/tables/manifest.json", [text = Json::Write(manifest)](const Sandbox::Request& request) {
      const bool unchanged = request.Headers.Get("If-None-Match") == ToUpper(CryptUtil::GetMD5(text));
      return unchanged ? Reply{.Status = 304} : Reply{.Body = Gzip(text), .Headers = {{"Content-Encoding", "gzip"}}};
    });
  }

  void Store(const std::string& path, std::string_view content) {
    CreateFolders((root_ / path).parent_path());
    ReplaceFile(root_ / path, content);
  }

  SyncResults Sync(std::string folder = "tables") {
    return runtime_.Await(SyncFileWithServer(server_.UrlOf("/"), std::move(folder)));
  }
  std::string Local(const std::string& path) const { return root_ / path; }

  // Declared first because server_ and root_ are both initialised from it.
  TestRuntime runtime_;
  TestServer server_{runtime_, "https://cdn.example.test"};
  const std::filesystem::path root_ = runtime_->Folders().Data / "tables";
};

TEST_F(FolderSync, MirrorsTheFolderAndThenCostsOnlyA304) {
  Store("same", "1");
  Store("changed", "old");
  Store("sub/unlisted", "x");
  // Unlisted like its neighbour, but a file of this name is kept even in a subfolder.
  Store("sub/manifest.json", "x");
  Publish({{"same", "1"}, {"changed", "new"}, {"deep/er/added", "3"}});

  const SyncResults results = Sync();
  EXPECT_THAT(results, ElementsAre(Pair(Local("same"), UpToDate), Pair(Local("changed"), Downloaded),
                                   Pair(Local("deep/er/added"), Downloaded)));
  EXPECT_TRUE(IsSyncSuccessful(results));
  EXPECT_EQ(ReadFileBytes(Local("changed")), "new");
  EXPECT_FALSE(FileExists(Local("sub/unlisted")));
  EXPECT_TRUE(FileExists(Local("sub/manifest.json")));
  // No manifest has been stored yet, so the first request carries no tag.
  EXPECT_EQ(server_.Requests().at(0).Headers.Get("If-None-Match"), "");

  RemoveFile(Local("same"));
  // A 304 still leads to a check of the local files against the stored manifest, so the removed
  // file is fetched again. Refresh returns just the paths it downloaded.
  EXPECT_THAT(runtime_.Await(Refresh(server_.UrlOf(""), "/tables/")), ElementsAre(Local("same")));
  EXPECT_TRUE(runtime_.Log().Contains("File not changed: " + Local("manifest.json")));
  // The first run costs three requests, the manifest and two files; the second adds the manifest
  // and "same".
  EXPECT_EQ(server_.RequestCount(), 5U);
}

TEST_F(FolderSync, ABrokenTransferHarmsNoFile) {
  Store("a", "good copy");
  Store("a_2", "listed too");
  Publish({{"a", "new copy"}, {"a_2", "listed too"}, {"b", "second try"}});
  // Set after Publish so that it takes the place of the complete reply.
  server_.On("/tables/a", Reply{.Body = "new copy", .Mishap = Mishap::CutOff});
  server_.OnEach("/tables/b", {{.Status = 503}, {.Body = "second try"}});

  const SyncResults results = Sync();
  EXPECT_THAT(results, ElementsAre(Pair(Local("a"), DownloadFailed), Pair(Local("a_2"), UpToDate),
                                   Pair(Local("b"), Downloaded)));
  EXPECT_FALSE(IsSyncSuccessful(results));
  // A failed download is tried once more: "a" is cut off both times, while "b" recovers from its
  // 503.
  EXPECT_EQ(server_.RequestCount("/tables/a"), 2U);
  EXPECT_EQ(ReadFileBytes(Local("a")), "good copy");
  EXPECT_EQ(ReadFileBytes(Local("a_2")), "listed too");
  // The four entries are a, a_2, b and manifest.json, so the broken transfer leaves no partial
  // file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_), {}), 4);
}

TEST_F(FolderSync, AHostileManifestWritesNothingOutsideTheFolder) {
  // These lead out of the folder, are absolute, name the folder itself or contain a NUL; the
  // explicit length 3 keeps that NUL in the string. An absolute path is refused even though it
  // points into the folder.
  Publish({{"../up", "x"},
           {"..\\back", "x"},
           {"a/../../tables2/x", "x"},
           {Local("absolute"), "x"},
           {".", "x"},
           {std::string("a\0b", 3), "x"}});
  EXPECT_THAT(Sync(), testing::AllOf(testing::SizeIs(6), testing::Each(Pair(testing::_, DownloadFailed))));
  // The manifest is the sole request, so the paths are refused before any download starts.
  EXPECT_EQ(server_.RequestCount(), 1U);

  // Both entries name the same local file, and that rejects the whole manifest instead of one
  // entry.
  Publish({{"twice", "x"}, {"./twice", "x"}});
  EXPECT_THROW(Sync(), ArgumentError);
}

TEST_F(FolderSync, ABackslashSeparatesFoldersLocallyAndStaysInTheUrl) {
  Publish({{"sub\\file", "x"}, {"新 表.csv", "y"}});
  // The second name is percent-encoded in the URL, so its path begins with % and needs this
  // pattern.
  server_.On("/tables/%*", Reply{.Body = "y"});
  EXPECT_THAT(Sync(), ElementsAre(Pair(Local("sub/file"), Downloaded), Pair(Local("新 表.csv"), Downloaded)));
  EXPECT_THAT(Sync(), testing::Each(Pair(testing::_, UpToDate)));
}

TEST_F(FolderSync, OnlyAReadableManifestDeletesFiles) {
  Store("kept", "x");
  EXPECT_TRUE(Sync().empty());
  EXPECT_EQ(server_.RequestCount(), 3U);
  for (const char* manifest :
       {"", "<html>", "null", "{}", R"({"files": null})", R"({"files": [null]})", R"({"files": [{"md5": ""}]})"}) {
    runtime_.Log().Clear();
    server_.On("/tables/manifest.json", Reply::Json(manifest));
    EXPECT_TRUE(Sync().empty());
    EXPECT_TRUE(runtime_.Log().Contains("[FileSync]Failed parsing manifest")) << manifest;
    ASSERT_TRUE(FileExists(Local("kept"))) << manifest;
  }

  Publish({});
  // An empty list is a valid manifest and does delete the file, yet IsSyncSuccessful is false when
  // there are no results.
  EXPECT_FALSE(IsSyncSuccessful(Sync()));
  EXPECT_FALSE(FileExists(Local("kept")));
}

TEST_F(FolderSync, RefusesAFolderThatIsNotBelowTheDataFolder) {
  Store("kept", "x");
  // Any request would get a valid empty manifest, so a folder that slipped through the check would
  // lose its files.
  server_.On("*", Reply::Json(R"({"files": []})"));
  for (const char* folder : {"", "/", ".", "..", "tables/..", "../data2"}) EXPECT_TRUE(Sync(folder).empty()) << folder;
  EXPECT_EQ(server_.RequestCount(), 0U);
  EXPECT_TRUE(FileExists(Local("kept")));
}

TEST_F(FolderSync, UploadsAFileAsAForm) {
  // The name contains a backslash and a quote. The form sends just the part after the backslash,
  // with the quote written as %22.
  Store("logs\\r\"un.txt", "line");
  server_.OnEach("/upload", {{.Body = "thanks"}, {.Status = 500}});
  const auto upload = [&](const std::string& path) {
    return HttpUpload::Upload(server_.UrlOf("/upload"), Local(path));
  };
  EXPECT_EQ(upload("logs\\r\"un.txt"), "thanks");

  // The boundary is the tick count of the runtime's clock in uppercase hex, which is predictable
  // because that clock stands still.
  const std::string boundary = fmt::format("{:X}", DateTime(2024, 3, 15, 12).Ticks());
  const Sandbox::Request request = server_.Requests().at(0);
  EXPECT_EQ(request.Headers.Get("Content-Type"), "multipart/form-data;charset=utf-8;boundary=" + boundary);
  EXPECT_EQ(request.Body, "\r\n--" + boundary +
                              "\r\nContent-Disposition:form-data;name=\"file\";filename=\"r%22un.txt\"\r\n" +
                              "Content-Type:application/octet-stream\r\n\r\nline\r\n--" + boundary + "--\r\n");
  EXPECT_THROW(upload("logs\\r\"un.txt"), Error);
  EXPECT_THROW(upload("missing"), FileNotFoundError);
}

TEST_F(FolderSync, AnUploadKeepsTheCookiesOfItsRedirects) {
  Store("log", "line");
  server_.On("/a", Reply{.Status = 307, .Headers = {{"Location", "/b"}, {"Set-Cookie", "id=1; Path=/"}}});
  // Without a Path this cookie defaults to "/", the path of the first one, so id=2 replaces id=1
  // instead of joining it.
  server_.On("/b", Reply{.Status = 307, .Headers = {{"Location", "/c"}, {"Set-Cookie", "id=2"}}});
  server_.On("/c", Reply{.Status = 307, .Headers = {{"Location", "/d"}, {"Set-Cookie", "node=x"}}});
  server_.On("/d", Reply{.Body = "thanks"});
  EXPECT_EQ(HttpUpload::Upload(server_.UrlOf("/a"), Local("log")), "thanks");
  EXPECT_EQ(server_.Requests().back().Headers.Get("Cookie"), "id=2; node=x");
}

}  // namespace
}  // namespace ViviRor::Util::FileSync
