#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/renderer.h"
#include "platform/ui/controls.h"
#include "platform/ui/rich_text.h"

namespace Tavimor::Utils::GlyfExtension {

/// Rewrites `<a href=address>` and `<tvlink=address>` into a rich text's own links, under generated ids, and remembers
/// each id's address until the next text. Main thread only.
class TavimorGlyfTextPreprocessor : public Ui::TextPreprocessor {
 public:
  static constexpr std::string_view PreFix = "tvlink_";

  /// When false, the "=" of a `<tvlink` is taken for its address, and its address for its text.
  bool isIgnoreEqualSign = true;

  std::string PreprocessText(const std::string& text) override;
  static std::string RemoveTagsAndReturnContent(std::string_view html) { return Ui::WithoutTags(html); }

  /// Nothing for an unknown id; the empty text for the empty one.
  std::optional<std::string> GetLinkInfoByLinkId(const std::string& linkId) const;

 private:
  /// Gives the id.
  std::string Remember(std::string_view address);

  std::map<std::string, std::string> linkDict;
};

/// A rich text that understands those two kinds of links beside its own, and reports clicks on them. Opening the
/// address is the listener's business. Main thread only.
class HyperLinkGlyf : public Ui::RichText, public Ui::PointerHandler {
 public:
  struct HyperlinkInfoGlyf {
    std::string linkText;
    /// For one of the rich text's own links, its id.
    std::string linkUrl;
  };
  using Listener = void (*)(const HyperlinkInfoGlyf&);

  HyperLinkGlyf();

  /// Adds `action` once, however often it is given. A listener with state subscribes to the event instead.
  void AddHyperLinkClickListener(Listener action, Ref<Render::Camera> camera = {});

  void OnPointerClick(Vec2 point) override;

  Event<HyperlinkInfoGlyf> onHyperLinkClick;
  /// Through which the app turns a screen position into this label's coordinates; empty for an overlay.
  Ref<Render::Camera> rederCamera;

 private:
  void Release() override;

  std::map<Listener, Subscription> listeners_;
};

}  // namespace Tavimor::Utils::GlyfExtension
