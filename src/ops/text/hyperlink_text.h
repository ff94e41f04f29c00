#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls.h"

namespace Tavimor {

/// A label that draws each `<a href=address>text</a>` as its text in a link colour, and reports clicks on it. Opening
/// the address is the listener's business. Main thread only.
class TavimorHyperlinkText : public Ui::Text, public Ui::PointerHandler {
 public:
  /// The box of one character, in the node's coordinates.
  struct ClickAreas {
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;

    /// The edges do not count.
    bool Contains(Vec2 point) const { return point.x > xMin && point.x < xMax && point.y > yMin && point.y < yMax; }
  };

  struct HyperlinkInfo {
    /// The link's first vertex in the mesh, and the one after its last.
    int startIndex = 0;
    int endIndex = 0;
    std::string linkText;
    /// As it is written, with any quotes.
    std::string linkUrl;
    std::vector<ClickAreas> clickAreas;
  };

  using HrefClickEvent = Event<HyperlinkInfo>;

  /// Never null. It may be replaced by one that several labels share.
  std::shared_ptr<HrefClickEvent> onHrefClick = std::make_shared<HrefClickEvent>();

  /// Counts from the next rewrite on. The alpha is ignored.
  void SetHyperLinkColorHtml(Color color);

  /// The markup that is drawn in place of `Value()`.
  const std::string& Drawn() const { return colorAddedStr; }
  const std::vector<HyperlinkInfo>& Links() const { return hrefInfos; }

  /// Rewrites the text and lays it out anew. A change of the text does so by itself.
  void SetVerticesDirty();
  void OnPointerClick(Vec2 point) override;

 protected:
  /// Gives the markup to draw, and fills `hrefInfos` but for their boxes.
  virtual std::string GetDealedText(const std::string& originText);

  void OnCreate() override { SetVerticesDirty(); }
  void OnValueChanged() override { SetVerticesDirty(); }

  std::vector<HyperlinkInfo> hrefInfos;

 private:
  void OnPopulateMesh();
  void Release() override { onHrefClick = std::make_shared<HrefClickEvent>(); }

  std::string colorStartStr = "<color=#4376e2>";
  std::string colorAddedStr;
};

}  // namespace Tavimor
