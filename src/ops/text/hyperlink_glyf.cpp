/*
 * Turns two foreign link notations into rich text links and leads a click on one back to its
 * address. PreprocessText replaces each link and has Remember file the address under a generated
 * id; OnPointerClick takes the id that was hit, asks the same preprocessor for the address and
 * raises the event. The ids hold for the latest text only, since each run clears the dictionary
 * first.
 */
#include "ops/text/hyperlink_glyf.h"

#include <algorithm>

#include "base/pattern.h"
#include "platform/runtime/runtime.h"

namespace Tavimor::Utils::GlyfExtension {
namespace {

struct Patterns {
  static const Patterns& Instance() { return Runtime::Current().Get<Patterns>(); }

  /// Groups 1 and 2 are the address and the text of the first kind; 3 to 5 the "=", the address and the text of the
  /// second. Tags such as `<align>` and `</align>` merely begin like a link's.
  const Pattern LinkPattern{R"((?m)<a href\s*=\s*(.*?)\s*>(.*?)(?=<a\s|</a\s*>|$)|)"
                            R"(<tvlink\s*(=\s*)?(.*?)\s*>(.*?)(?=<tvlink|</tvlink|$))"};
  // LinkPattern stops in front of a closing tag without consuming it, so these are left in the
  // rewritten text and removed in one last pass.
  const Pattern ClosingTag{R"(</a\s*>|</tvlink[^>]*>)"};
  const Pattern OwnLink{R"((?m)<link\s*=\s*(.*?)\s*>(.*?)(?=<link|</link|$))"};
  const Pattern OuterQuotes{R"(\A["'“‘]|["'”’]\z)"};
};

std::string StripQuotes(std::string_view text) { return Patterns::Instance().OuterQuotes.ReplaceAll(text, ""); }

bool UsesReservedId(std::string_view text) {
  return std::ranges::any_of(Patterns::Instance().OwnLink.FindAll(text), [](const Pattern::Match& link) {
    return StripQuotes(link.Groups[1]).starts_with(TavimorGlyfTextPreprocessor::PreFix);
  });
}

}  // namespace

std::string TavimorGlyfTextPreprocessor::PreprocessText(const std::string& text) {
  if (UsesReservedId(text)) {
    Log::Error("[中台] Glyf拓展，linkid不可以tvlink_开头，如<link=tvlink_xx>！可能会造成超链接异常！");
  }
  linkDict.clear();

  const size_t addressGroup = isIgnoreEqualSign ? 4 : 3;
  std::string rewritten;
  size_t done = 0;
  for (const Pattern::Match& link : Patterns::Instance().LinkPattern.FindAll(text)) {
    const auto& groups = link.Groups;
    // An empty group 1 means the second kind of link. With the default setting
    // `<tvlink=abc>Go</tvlink>` has "abc" in group 4 and "Go" in group 5, and becomes
    // `<link="tvlink_0">Go</link>`.
    const std::string id = Remember(groups[1].empty() ? groups[addressGroup] : groups[1]);
    rewritten.append(text, done, link.Offset - done);
    rewritten += fmt::format("<link=\"{}\">{}</link>", id, groups[2].empty() ? groups[addressGroup + 1] : groups[2]);
    done = link.End();
  }
  return Patterns::Instance().ClosingTag.ReplaceAll(rewritten.append(text, done), "");
}

std::string TavimorGlyfTextPreprocessor::Remember(std::string_view address) {
  // The dictionary's size serves as the counter, so ids run tvlink_0, tvlink_1 and so on. Two
  // links to the same address still get an id each.
  std::string id = fmt::format("{}{}", PreFix, linkDict.size());
  const std::string& bare = linkDict[id] = StripQuotes(address);
  if (!address.empty()) Log::Info("移除双引号的:{}", bare);
  return id;
}

std::optional<std::string> TavimorGlyfTextPreprocessor::GetLinkInfoByLinkId(const std::string& linkId) const {
  if (linkId.empty()) return "";
  const auto found = linkDict.find(linkId);
  return found == linkDict.end() ? std::nullopt : std::optional(found->second);
}

HyperLinkGlyf::HyperLinkGlyf() { SetPreprocessor(std::make_shared<TavimorGlyfTextPreprocessor>()); }

void HyperLinkGlyf::AddHyperLinkClickListener(Listener action, Ref<Render::Camera> camera) {
  // Storing under the function itself replaces its earlier subscription. A null action adds
  // nothing, but the camera below is set all the same.
  if (action) listeners_[action] = onHyperLinkClick.Subscribe(action);
  rederCamera = std::move(camera);
}

void HyperLinkGlyf::OnPointerClick(Vec2 point) {
  const std::optional<Link> link = LinkAt(point);
  if (!link) return;

  HyperlinkInfoGlyf clicked{.linkText = link->Text, .linkUrl = link->Id};
  if (link->Id.starts_with(TavimorGlyfTextPreprocessor::PreFix)) {
    const auto* addresses = dynamic_cast<const TavimorGlyfTextPreprocessor*>(Preprocessor().get());
    if (!addresses) return Log::Info("[中台]Cast to  TavimorGlyfTextPreprocessor Fail!");
    // An id that is not in the dictionary still raises the event, with an empty address.
    clicked.linkUrl = addresses->GetLinkInfoByLinkId(link->Id).value_or("");
  }
  Log::Info("[中台]parse hyper linkUrl :{} linkText:{}", clicked.linkUrl, clicked.linkText);
  onHyperLinkClick.Raise(clicked);
}

void HyperLinkGlyf::Release() {
  onHyperLinkClick.Clear();
  rederCamera = {};
}

}  // namespace Tavimor::Utils::GlyfExtension
