#include "sdkkit/files/file_util.h"

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/files.h"
#include "base/text.h"
#include "platform/android/java_bridge.h"
#include "platform/runtime/runtime.h"

namespace ViviRor::Util::FileUtil {
namespace {

bool IsInPackage(const std::filesystem::path& path) {
  return IsInsideFolder(path, Runtime::Current().Folders().Package);
}

}  // namespace

std::filesystem::path InternalPersistentPath() {
  try {
    const Android::ThreadAttachment attachment;
    const Android::JavaObject activity = Android::JavaBridge::Instance().CurrentActivity();
    return activity.Call<Android::JavaObject>("getFilesDir").Call<std::string>("toString");
  } catch (const Error&) {
    Log::Exception(std::current_exception());
    return Runtime::Current().Folders().Data;
  }
}

std::string ReadFile(const std::filesystem::path& path) { return DecodeText(ReadByte(path)); }

std::string ReadByte(const std::filesystem::path& path) {
  try {
    return ReadFileBytes(path);
  } catch (const IoError&) {
    if (!IsInPackage(path)) throw;
    return "";
  }
}

bool Exists(const std::filesystem::path& path) { return FileExists(path); }

void WriteFile(const std::filesystem::path& path, std::string_view contents) {
  if (IsInPackage(path)) return Log::Error("非编辑器环境下不能向只读资源目录写入数据: {}", path.string());
  ReplaceFile(path, contents);
}

void WriteByte(const std::filesystem::path& path, std::string_view contents) {
  if (!IsInsideFolder(path, Runtime::Current().Folders().Data)) {
    return Log::Error("非编辑器环境下不能向持久化数据目录以外写入数据: {}", path.string());
  }
  ReplaceFile(path, contents);
}

std::string GetMD5HashFromFile(const std::filesystem::path& fileName) {
  return Exists(fileName) ? ToHex(Md5OfFile(fileName), LetterCase::Upper) : "";
}

}  // namespace ViviRor::Util::FileUtil
