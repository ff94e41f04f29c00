/*
 * Enters two privacy windows and two hyperlink labels in the component registry in a single call,
 * and keeps no state of its own.
 */
#include "ops/register.h"

#include "ops/privacy/privacy_pop_window.h"
#include "ops/privacy/privacy_sum_window.h"
#include "ops/text/hyperlink_glyf.h"
#include "platform/scene/component_registry.h"

namespace Tavimor {

void RegisterOperations() {
  ComponentRegistry& registry = ComponentRegistry::Instance();
  registry.Register<Privacy::PrivacyPopWindow, Privacy::PrivacySumWindow>();
  registry.Register<TavimorHyperlinkText, Utils::GlyfExtension::HyperLinkGlyf>();
}

}  // namespace Tavimor
