#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/value.h"
#include "platform/runtime/runtime.h"
#include "platform/scene/template.h"

namespace Tavimor::Privacy {

/// What the two privacy windows share. Each exists at most once, is hidden until `Show`, and fills itself from the
/// agreement set before its first frame. Main thread only.
class PrivacyWindow : public Component {
 public:
  /// Moves the window below `parent`, if one is given. `cb` runs when the player leaves the window.
  void Show(const Ref<Node>& parent, int sortingOrder, std::function<void()> cb);

 protected:
  /// One entry of the set, in which anything may be missing.
  struct AgreementEntry {
    std::string Name;
    std::string Url;
    bool IsAuthorized = false;
  };

  /// Empty, with an error logged, when the template is missing.
  template <typename Window>
  static Ref<Window> InstanceOf(std::string_view templateName) {
    struct Slot : WindowSlot {};
    return FindOrCreate(Runtime::Current().Get<Slot>(), templateName).template As<Window>();
  }

  /// The controller's agreement set; null when it has none.
  static Json::Value AgreementSet();
  static std::vector<AgreementEntry> AgreementsOf(const Json::Value& set);
  /// Shows an agreement in the web view. `url` may stand in double quotes.
  static void OpenAgreement(const std::string& url, bool openPdns);

  void RunCloseCallback() const;

 private:
  struct WindowSlot {
    Ref<PrivacyWindow> m_instance;
    Template Stored;
  };

  static Ref<PrivacyWindow> FindOrCreate(WindowSlot& slot, std::string_view templateName);
  void Release() override { closeCallback = nullptr; }

  std::function<void()> closeCallback;
};

}  // namespace Tavimor::Privacy
