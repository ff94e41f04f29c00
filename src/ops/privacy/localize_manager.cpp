/*
 * Looks up a built-in text by its id and picks the wording for the device's language. The texts
 * are compile-time constants, so a look-up needs no file and changes no state. Ids outside the
 * table and languages without a wording are logged rather than thrown.
 */
#include "ops/privacy/localize_manager.h"

#include <algorithm>
#include <utility>

#include "platform/device/device.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::Common::Utils {
namespace {

using enum LocalizeManager::TextId;
using Entry = std::pair<int, TextNode>;

// The ids have gaps, so a position in the table is not an id: kPrivacyTimeout is 12 but stands at
// index 8. That is why the look-up compares ids, and why a new entry may stand anywhere as long as
// its id is unique.
constexpr Entry m_content[] = {
    {kNetworkError, {"网络错误！", "Network Error！", "Lỗi mạng!"}},
    {kBack, {"返回", "Back", "Trở về"}},
    {kWarning, {"警告", "Warning", "Cảnh báo"}},
    {kExit, {"退出", "Exit", "Thoát"}},
    {kError, {"错误", "Error", "Lỗi"}},
    {kRetry, {"重试", "Retry", "Thử lại"}},
    {kPrivacyConfigBroken,
     {"隐私配置解析错误，错误码：",
      "The privacy configuration resolution failed,Error Code:", "Lỗi giải mã cấu hình riêng tư, Mã Lỗi:"}},
    {kGameConfigBroken,
     {"游戏配置解析错误", "The game configuration resolution failed", "Lỗi giải mã cấu hình trò chơi"}},
    {kPrivacyTimeout,
     {"获取隐私数据超时，错误码：",
      "Get privacy configuration timeout,Error Code:", "Quá thời gian khi lấy cấu hình riêng tư, Mã Lỗi:"}},
    {kPrivacyApiFailed,
     {"隐私数据接口异常，错误码：",
      "The privacy api exception,Error Code:", "Lỗi ngoại lệ API dữ liệu riêng tư, Mã Lỗi:"}},
    {kPrivacyApiUnknownError,
     {"隐私数据接口未知错误，错误码：",
      "The privacy api unknown error,Error Code:", "Lỗi không xác định từ API dữ liệu riêng tư, Mã Lỗi:"}},
    {kCertificateRefused,
     {"证书校验失败，请检查设备的系统时间是否正确，错误码：",
      "Certificate verification failed, please check if the device's system time is accurate.Error Code:",
      "Xác minh chứng chỉ thất bại, vui lòng kiểm tra xem thời gian hệ thống của thiết bị có chính xác không. Mã "
      "Lỗi:"}},
};

}  // namespace

LocalizeManager& LocalizeManager::Instance() { return Runtime::Current().Get<LocalizeManager>(); }

std::string LocalizeManager::GetLocalTextById(int id) const {
  const Entry* entry = std::ranges::find(m_content, id, &Entry::first);
  // An id from a gap, such as 9, ends here.
  if (entry == std::end(m_content)) {
    Log::Error("字体ID{}不存在！", id);
    return {};
  }
  const TextNode& text = entry->second;
  const std::string language = Device::Instance().Info().LanguageCode();
  if (language == "zh") return std::string(text.zh);
  if (language == "vi") return std::string(text.vi);
  // English arrives here too but is not logged. For "fr", a note is logged and the English text is
  // returned.
  if (language != "en") Log::Info("字体 ID:{0}language:{1}版本不存在！已使用默认语言{2}", id, language, "en");
  return std::string(text.en);
}

std::string LocalizeManager::GetLocalArea() const { return Device::Instance().Info().Region(); }

}  // namespace Tavimor::Common::Utils
