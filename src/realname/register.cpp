/*
 * Registers the four view components of identity checks and play limits in one call; a further
 * view belongs in this list.
 */
#include "realname/register.h"

#include "platform/scene/component_registry.h"
#include "realname/views/anti_addiction_view.h"
#include "realname/views/real_name_views.h"

namespace Tavimor::RealName {

void RegisterRealName() {
  ComponentRegistry::Instance()
      .Register<UI::RealNameGuideView, UI::VerifyRealNameView, UI::VerifyRealNameViewVietnam, UI::AntiAddictionView>();
}

}  // namespace Tavimor::RealName
