/*
 * Reads messages out of page addresses, holds back frame updates while they are paused, and
 * supplies the default browser.
 */
#include "platform/webview/web_view.h"

#include "base/text.h"
#include "base/url.h"
#include "platform/runtime/runtime.h"
#include "platform/webview/headless_browser.h"

namespace Tavimor::Web {

std::optional<Message> Message::Parse(std::string_view address) {
  const std::string start = std::string(kScheme) + "://";
  if (!StartsWithIgnoreCase(address, start)) return std::nullopt;

  std::string_view path = address.substr(start.size());
  const std::string_view query = TakeSuffix(path, path.find('?')).value_or("");
  Message message{.RawMessage = std::string(address), .Scheme = std::string(kScheme), .Path = PercentDecode(path)};
  // Split before decoding, so that an encoded separator stays in its value: id=a%26b gives id the
  // value a&b.
  for (const std::string& pair : Split(query, "&")) {
    std::string_view key = pair;
    // A key without "=" gets an empty value, and a pair without a key is dropped.
    const std::string_view value = TakeSuffix(key, key.find('=')).value_or("");
    if (!key.empty()) message.Args.Set(PercentDecode(key), PercentDecode(value));
  }
  return message;
}

void View::UpdateFrame() {
  // The pause holds back this call alone: HeadlessView::Follow calls RecomputeFrame directly and
  // still takes effect.
  if (frame_updates_paused_) return Log::Info("UpdateFrame is Pause");
  RecomputeFrame();
}

Browser& Browser::Instance() { return Runtime::Current().Get<Browser>(); }

std::shared_ptr<Browser> Browser::MakeDefault() { return std::make_shared<HeadlessBrowser>(); }

}  // namespace Tavimor::Web
